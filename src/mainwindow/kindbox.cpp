#include "kindbox.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace vantorello {

KindBox::KindBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Typed text is never added to the list nor completed.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    connect(this, &QComboBox::editTextChanged, this,
            [this](const QString& text) { followtext(text); });
}

void KindBox::followtext(const QString& text) {
    const int named = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An entry with the very text leaves the edit part as it is, cursor and all.
    if (named >= 0 && named != currentIndex())
        setCurrentIndex(named);
}

void KindBox::showPopup() {
    QComboBox::showPopup();
    if (findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    QAbstractItemView* list = view();
    list->selectionModel()->clearSelection();
    list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
}

} // namespace vantorello
