#include "commandline.h"

namespace vantorello {

QString argumenttext(const QStringList& arguments) {
    return arguments.join(u' ');
}

std::int16_t autostartswitch(const QString& text) {
    return text.size() == 2 && text.toLower() == QStringLiteral("\\a") ? -1 : 0;
}

} // namespace vantorello
