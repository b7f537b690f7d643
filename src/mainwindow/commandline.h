// The command line: the one switch "\a", written in either case.
#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

namespace vantorello {

// What follows the program name: the arguments joined by single blanks.
QString argumenttext(const QStringList& arguments);

// -1 when the argument text is exactly the switch, else 0.
std::int16_t autostartswitch(const QString& text);

} // namespace vantorello
