/*
 * Each change of the edit text goes first to followText, which moves the current entry to an
 * exactly matching name, and then to markUnknown, which sets the colour and the tip. The event
 * filter sits on both the box and its inner line edit, and stops the keys and wheel turns that
 * would change the entry while the list is closed.
 */
#include "kindbox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

namespace vantorello {

KindBox::KindBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Typed text is never added to the list nor completed.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    installEventFilter(this);
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) {
        followText(text);
        markUnknown(text);
    });
}

void KindBox::markUnknown(const QString& text) {
    // An unknown text goes on even when the last one was unknown too, because the tip quotes the
    // text and must follow each keystroke.
    const bool named = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
    if (named == m_namesAKind && named)
        return;
    // Saved only on the step from a known name to an unknown one; later the tip is already the
    // warning.
    if (m_namesAKind)
        m_tip = toolTip();
    m_namesAKind = named;
    QPalette colours = lineEdit()->palette();
    colours.setColor(QPalette::Text, named ? palette().color(QPalette::Text) : QColor(176, 0, 0));
    lineEdit()->setPalette(colours);
    setToolTip(named ? m_tip
                     : u'"' + text + QStringLiteral("\" is not an action kind: it does nothing"));
}

void KindBox::followText(const QString& text) {
    const int named = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An entry with the very text leaves the edit part as it is, cursor and all.
    if (named >= 0 && named != currentIndex())
        setCurrentIndex(named);
}

bool KindBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this || watched == lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool alt = key->modifiers() & Qt::AltModifier;
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return true;
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // With Alt held the key goes through, so Alt+Down still opens the list.
                return !alt;
            default:
                break;
            }
        } else if (event->type() == QEvent::Wheel) {
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void KindBox::showPopup() {
    QComboBox::showPopup();
    if (findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    // The base class highlights the current entry as it opens, which may be left from an earlier
    // name, so clearing has to come after it.
    QAbstractItemView* list = view();
    list->selectionModel()->clearSelection();
    list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
}

} // namespace vantorello
