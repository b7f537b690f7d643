#include "describe.h"

#include <QWidget>

#include "namedcontrols.h"

namespace vantorello {

void describe(QWidget& control, const char* name) {
    keepaccessiblename(control);
    control.setAccessibleName(QString::fromUtf8(name));
}

void explain(QWidget& control, const char* text) {
    describe(control, text);
    control.setToolTip(QString::fromUtf8(text));
}

} // namespace vantorello
