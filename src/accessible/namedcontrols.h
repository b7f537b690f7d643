// Accessible interfaces for the controls Qt announces by what they show rather than by their
// accessible name: a label (by its text once it has no name, and its text is lost once it
// has one) and, on Linux, a combo box (by its current text). With these the name says what
// the control holds and what it shows is its value.
#pragma once

#include <QAccessibleWidget>

class QComboBox;
class QLabel;

namespace vantorello {

// Gives a label or combo box the interface below, in place of one Qt may have made already.
// Other widgets are left alone.
void keepAccessibleName(QWidget& control);

// A label with a fixed name whose shown text, read only, is its value and readable text.
class NamedLabel : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit NamedLabel(QLabel* label);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text which) const override;
    QAccessible::State state() const override;

    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override;

  private:
    QString shown() const;
};

// A combo box announced by its name, its text as the value; the list and the edit field are
// its children and it opens and closes its list as a combo box does.
class NamedComboBox : public QAccessibleWidget {
  public:
    explicit NamedComboBox(QComboBox* box);

    QString text(QAccessible::Text which) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;

  private:
    QComboBox* box() const;
};

} // namespace vantorello
