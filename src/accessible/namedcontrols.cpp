/*
 * Replaces Qt's accessible interfaces for chosen labels and combo boxes, so that name and shown
 * content are reported separately. Marking a control sets a property on it, and a factory
 * registered with Qt builds the matching interface only for objects carrying that property. The
 * interfaces hold no copy of the content: each query reads the widget as it is at that moment.
 */
#include "namedcontrols.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocumentFragment>

namespace vantorello {

namespace {

const char* const marker = "vantorello_keepname";

QAccessibleInterface* namedFactory(const QString&, QObject* object) {
    // Returning null leaves the object to Qt's other factories and its standard interfaces, so
    // unmarked controls are unaffected.
    if (!object || !object->property(marker).toBool())
        return nullptr;
    if (auto* label = qobject_cast<QLabel*>(object))
        return new NamedLabel(label);
    if (auto* box = qobject_cast<QComboBox*>(object))
        return new NamedComboBox(box);
    return nullptr;
}

} // namespace

void keepAccessibleName(QWidget& control) {
    if (!qobject_cast<QLabel*>(&control) && !qobject_cast<QComboBox*>(&control))
        return;
    // The static initialiser runs once, so the factory is registered a single time however many
    // controls are marked.
    static const bool installed = [] {
        QAccessible::installFactory(namedFactory);
        return true;
    }();
    (void)installed;
    control.setProperty(marker, true);
    // Qt makes and keeps the standard interface as soon as a control reports a change (a
    // label does on its first text), so one made before the mark is replaced.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&control);
    // The property is already set, so if nothing was cached the query above has itself built one
    // of ours, which stays. After a deletion the next query goes through the factory.
    if (made && !dynamic_cast<NamedLabel*>(made) && !dynamic_cast<NamedComboBox*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

NamedLabel::NamedLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

void* NamedLabel::interface_cast(QAccessible::InterfaceType type) {
    // The cast matters because the result is a void pointer: it must point at the text interface
    // base, which lies elsewhere in the object than the first base.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString NamedLabel::text(QAccessible::Text which) const {
    if (which == QAccessible::Value)
        return shown();
    return QAccessibleWidget::text(which);
}

QAccessible::State NamedLabel::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
}

QString NamedLabel::shown() const {
    const auto* label = static_cast<const QLabel*>(widget());
    const QString text = label->text();
    const Qt::TextFormat format = label->textFormat();
    // Markup is not read out: "<b>On</b>" gives "On". Automatic format is converted only when Qt
    // takes the text for rich text.
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

void NamedLabel::selection(int, int* start, int* end) const {
    *start = 0;
    *end = 0;
}

QString NamedLabel::text(int start, int end) const {
    // The end is exclusive: 2 to 5 of "Volume" gives "lum". Offsets count in the plain text, as
    // characterCount does.
    return shown().mid(start, end - start);
}

int NamedLabel::characterCount() const {
    return static_cast<int>(shown().size());
}

QString NamedLabel::attributes(int, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return {};
}

NamedComboBox::NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

QComboBox* NamedComboBox::box() const {
    return static_cast<QComboBox*>(widget());
}

QString NamedComboBox::text(QAccessible::Text which) const {
    if (which == QAccessible::Value)
        return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
    return QAccessibleWidget::text(which);
}

QAccessible::State NamedComboBox::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = box()->view()->isVisible();
    s.collapsed = !s.expanded;
    s.editable = box()->isEditable();
    return s;
}

// The list first, as Qt's own combo box has it, then the edit field of an editable one.
int NamedComboBox::childCount() const {
    return box()->isEditable() ? 2 : 1;
}

// The indices must agree with childCount and indexOfChild: 0 is the list, 1 the edit field, which
// exists only while the box is editable.
QAccessibleInterface* NamedComboBox::child(int index) const {
    if (index == 0)
        return QAccessible::queryAccessibleInterface(box()->view());
    if (index == 1 && box()->isEditable())
        return QAccessible::queryAccessibleInterface(box()->lineEdit());
    return nullptr;
}

int NamedComboBox::indexOfChild(const QAccessibleInterface* child) const {
    if (!child)
        return -1;
    // Compares the underlying widgets, so it does not matter which interface object the caller
    // holds.
    if (child->object() == box()->view())
        return 0;
    if (box()->isEditable() && child->object() == box()->lineEdit())
        return 1;
    return -1;
}

QStringList NamedComboBox::actionNames() const {
    return {showMenuAction(), pressAction()};
}

void NamedComboBox::doAction(const QString& action) {
    if (action == showMenuAction() || action == pressAction()) {
        // Both actions toggle, so pressing again closes an open list.
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
        return;
    }
    QAccessibleWidget::doAction(action);
}

} // namespace vantorello
