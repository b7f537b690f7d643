// The windows' fonts: Liberation Sans, or the closest sans-serif the machine has.
#pragma once

#include <QFont>

namespace vantorello {

QFont msSansSerif(double pointSize, bool bold = false);

} // namespace vantorello
