// The window's fonts: "MS Sans Serif" where it exists, a close sans-serif elsewhere.
#pragma once

#include <QFont>

namespace vantorello {

QFont mssansserif(double pointsize, bool bold = false);

} // namespace vantorello
