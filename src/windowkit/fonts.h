// The windows' fonts: Liberation Sans, or the closest sans-serif the machine has.
#pragma once

#include <QFont>

namespace vantorello {

QFont mssansserif(double pointsize, bool bold = false);

} // namespace vantorello
