#include "messageboxes.h"

#include <vector>

#include <QAbstractButton>
#include <QMessageBox>

namespace vantorello {

namespace {

struct Button {
    QMessageBox::StandardButton qt;
    int id;
};

constexpr int idCancel = 2;

// The buttons of each Windows button set, in their order on the box.
std::vector<Button> buttonsFor(int code) {
    using B = QMessageBox;
    switch (code & 0x0F) {
    case 1:
        return {{B::Ok, 1}, {B::Cancel, idCancel}};
    case 2:
        return {{B::Abort, 3}, {B::Retry, 4}, {B::Ignore, 5}};
    case 3:
        return {{B::Yes, 6}, {B::No, 7}, {B::Cancel, idCancel}};
    case 4:
        return {{B::Yes, 6}, {B::No, 7}};
    case 5:
        return {{B::Retry, 4}, {B::Cancel, idCancel}};
    default:
        return {{B::Ok, 1}};
    }
}

QMessageBox::Icon iconFor(int code) {
    switch (code & 0x70) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

void setupMessageBox(QMessageBox& box, const QString& text, int code, const QString& title) {
    box.setWindowTitle(title.isEmpty() ? appTitle : title);
    box.setText(text);
    box.setIcon(iconFor(code));
    const auto buttons = buttonsFor(code);
    QMessageBox::StandardButtons set;
    for (const auto& b : buttons)
        set |= b.qt;
    box.setStandardButtons(set);
    const std::size_t defaultIndex = static_cast<std::size_t>((code >> 8) & 0x03);
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0].qt);
    // Esc and the close box answer as Windows does: Cancel where there is one, OK on a box
    // with OK alone, No on a Yes/No box (the answer that changes nothing).
    QMessageBox::StandardButton escape = QMessageBox::NoButton;
    if (set & QMessageBox::Cancel)
        escape = QMessageBox::Cancel;
    else if (buttons.size() == 1)
        escape = buttons.front().qt;
    else if (set & QMessageBox::No)
        escape = QMessageBox::No;
    if (escape != QMessageBox::NoButton)
        box.setEscapeButton(escape);
}

int messageBoxAnswer(const QMessageBox& box) {
    const auto pressed = box.standardButton(box.clickedButton());
    for (int set = 0; set <= 5; ++set)
        for (const auto& b : buttonsFor(set))
            if (b.qt == pressed)
                return b.id;
    return idCancel;
}

int showMessageBox(QWidget* parent, const QString& text, int code, const QString& title) {
    QMessageBox box(parent);
    setupMessageBox(box, text, code, title);
    box.exec();
    return messageBoxAnswer(box);
}

} // namespace vantorello
