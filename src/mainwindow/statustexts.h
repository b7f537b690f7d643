// Texts of the main window that the fitting of its controls needs to know as well.
#pragma once

#include <QString>

namespace vantorello {

inline constexpr const char* capturehint = "Click left button to set coordinates";
inline constexpr const char* capturebusy = "The mouse is held by another program; press Get again";

// The action frame's title, with and without the text field beside the kinds.
inline const QString plainframetitle = QStringLiteral("What to do ? ");
inline const QString writeframetitle =
    QStringLiteral("What to do ?                    /         Text");

} // namespace vantorello
