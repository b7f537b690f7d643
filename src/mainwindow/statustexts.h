// Texts of the main window that more than one of its parts uses.
#pragma once

#include <QString>

namespace vantorello {

inline constexpr const char* capturehint = "Click left button to set coordinates";
inline constexpr const char* capturebusy = "The mouse is held by another program; press Get again";
inline constexpr const char* pointername = "Pointer position";

// The action frame's title, with and without the text field beside the kinds.
inline const QString plainframetitle = QStringLiteral("What to do ? ");
inline const QString writeframetitle =
    QStringLiteral("What to do ?                    /         Text");

} // namespace vantorello
