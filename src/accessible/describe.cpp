/*
 * Sets the accessible name, description and tooltip of controls from UTF-8 strings, either naming
 * a control outright or leaving its caption as the name and adding an explanation.
 */
#include "describe.h"

#include <QGroupBox>
#include <QWidget>

#include "namedcontrols.h"

namespace vantorello {

void describe(QWidget& control, const char* name) {
    // Without this mark a label or combo box would not keep its shown text as a value beside the
    // name.
    keepAccessibleName(control);
    control.setAccessibleName(QString::fromUtf8(name));
}

void explain(QWidget& control, const char* text) {
    describe(control, text);
    control.setToolTip(QString::fromUtf8(text));
}

void nameAfterTitle(QGroupBox& frame) {
    frame.setAccessibleName(frame.title());
}

void addExplanation(QWidget& control, const char* explanation) {
    // A frame inside a frame would take the outer one's title as its name.
    if (auto* frame = qobject_cast<QGroupBox*>(&control))
        nameAfterTitle(*frame);
    else
        control.setAccessibleName(QString());
    control.setAccessibleDescription(QString::fromUtf8(explanation));
    control.setToolTip(QString::fromUtf8(explanation));
}

} // namespace vantorello
