// The box where the kind of an action is chosen from the list or typed by hand. Only a choice
// from the open list counts as a pick; a typed name stays text until the panel is written
// back, whatever entry the box held before.
#pragma once

#include <QComboBox>

namespace vantorello {

class KindBox : public QComboBox {
  public:
    explicit KindBox(QWidget* parent = nullptr);

    // Opens the list with the entry shown highlighted, or none when the text names no entry.
    void showPopup() override;

    // False while the text names none of the kinds ("Left Clik"): the box then shows its text
    // in red and its tip says that such an action does nothing.
    bool namesAKind() const { return m_namesAKind; }

  protected:
    // Return in the edit part picks nothing, and stepping through the list from the edit
    // part, by key or wheel, is no pick either: only a choice from the open list is.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Keeps the box's own entry on the one its text names. Qt compares the two when the edit
    // part loses the focus and, where they differ, picks the named entry as if chosen from
    // the list; kept in step, the comparison never finds a difference.
    void followText(const QString& text);
    void markUnknown(const QString& text);

    bool m_namesAKind = true;
    QString m_tip; // the tip for a kind name, kept while another one is shown
};

} // namespace vantorello
