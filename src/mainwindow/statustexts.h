// Texts of the main window that more than one of its parts uses.
#pragma once

#include <QString>

namespace vantorello {

inline constexpr const char* captureHint =
    "Click anywhere with any button to set the position (Esc cancels)";
inline constexpr const char* captureCancelled = "Get cancelled";
inline constexpr const char* captureBusy = "The mouse is held by another program; press Get again";
inline constexpr const char* pointerName = "Pointer position";

// The action frame's title, with and without the text field beside the kinds.
inline const QString plainFrameTitle = QStringLiteral("What to do ? ");
inline const QString writeFrameTitle =
    QStringLiteral("What to do ?                    /         Text");

} // namespace vantorello
