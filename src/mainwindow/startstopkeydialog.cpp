#include "startstopkeydialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qtkeys.h"

namespace vantorello {

namespace {

// The modifiers held so far, while the key itself has not come yet.
QString heldSoFar(Qt::KeyboardModifiers held) {
    QString text;
    if (held & Qt::ControlModifier)
        text += QStringLiteral("Ctrl+");
    if (held & Qt::AltModifier)
        text += QStringLiteral("Alt+");
    if (held & Qt::ShiftModifier)
        text += QStringLiteral("Shift+");
    if (held & Qt::MetaModifier)
        text += QStringLiteral("Super+");
    return text;
}

// Shows the combination and takes every key pressed while it has the focus; Esc and Enter
// alone are still Cancel and OK, and Tab alone moves on.
class KeyField : public QLabel {
  public:
    KeyField(const KeyCombination& key, std::function<void(const KeyCombination&)> pressed,
             std::function<void(const QString&)> refused, std::function<void()> confirmed)
        : m_pressed(std::move(pressed)), m_refused(std::move(refused)),
          m_confirmed(std::move(confirmed)) {
        setObjectName(QStringLiteral("keyField"));
        setFocusPolicy(Qt::StrongFocus);
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setAlignment(Qt::AlignCenter);
        setMinimumHeight(fontMetrics().height() * 2);
        show(key);
    }
    void show(const KeyCombination& key) {
        m_shown = key;
        setText(QString::fromStdString(key.displayName()));
    }

  protected:
    bool event(QEvent* e) override {
        // Tab with a modifier is a combination like any other, not a move to the next control.
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
                (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                keyPressEvent(k);
                return true;
            }
        }
        return QLabel::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        const int key = e->key();
        const bool alone = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (alone && key == Qt::Key_Escape) {
            e->ignore();
            return;
        }
        if (alone && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            m_confirmed();
            return;
        }
        e->accept();
        if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
            key == Qt::Key_Meta || key == Qt::Key_Super_L || key == Qt::Key_Super_R ||
            key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock) {
            setText(heldSoFar(e->modifiers()) + QStringLiteral("…"));
            return;
        }
        if (const auto combination = pressedCombination(*e)) {
            show(*combination);
            m_pressed(*combination);
        } else {
            m_refused(QStringLiteral("This key cannot be the start/stop key; choose another"));
        }
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        // Modifiers let go without a key: back to the one chosen.
        if (text().endsWith(QStringLiteral("…")) && heldSoFar(e->modifiers()).isEmpty())
            show(m_shown);
        QLabel::keyReleaseEvent(e);
    }

  private:
    KeyCombination m_shown;
    std::function<void(const KeyCombination&)> m_pressed;
    std::function<void(const QString&)> m_refused;
    std::function<void()> m_confirmed;
};

} // namespace

std::optional<KeyCombination> pressedCombination(const QKeyEvent& event) {
    return combinationOfQtKey(event.key(), event.modifiers());
}

bool askStartStopKey(QWidget* parent, const KeyCombination& current,
                     const std::function<std::string(const KeyCombination&)>& take) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("startStopKeyDialog"));
    dialog.setWindowTitle(QStringLiteral("Start/stop key"));
    auto* note = new QLabel(QStringLiteral(
        "Press the key that is to start and stop a run from any window: a function key, or a "
        "key with Ctrl, Alt, Shift or Super."));
    note->setWordWrap(true);
    auto* problem = new QLabel;
    problem->setObjectName(QStringLiteral("problemLabel"));
    problem->setWordWrap(true);
    problem->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("buttons"));
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    auto* defaultButton = buttons->addButton(QStringLiteral("&F6"), QDialogButtonBox::ResetRole);
    defaultButton->setObjectName(QStringLiteral("defaultKeyButton"));

    KeyCombination chosen = current;
    KeyField* field = nullptr;
    const auto say = [problem, &dialog](const QString& why) {
        problem->setText(why);
        problem->setVisible(!why.isEmpty());
        // Tall enough for the wrapped lines, the reason's included.
        dialog.adjustSize();
    };
    const auto pick = [&](const KeyCombination& key) {
        chosen = key;
        field->show(key);
        const std::string why = key.unsuitability();
        say(QString::fromStdString(why));
        ok->setEnabled(why.empty());
    };
    field = new KeyField(
        current, [&](const KeyCombination& key) { pick(key); },
        [&](const QString& why) {
            say(why);
            ok->setEnabled(false);
        },
        [&] { ok->click(); });
    QObject::connect(defaultButton, &QPushButton::clicked, &dialog,
                     [&] { pick(KeyCombination()); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (!ok->isEnabled())
            return;
        const std::string why = take(chosen);
        if (why.empty()) {
            dialog.accept();
            return;
        }
        say(QString::fromStdString(why));
        field->setFocus();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    // Wide enough for the reasons to wrap in a few lines.
    note->setMinimumWidth(note->fontMetrics().averageCharWidth() * 56);
    layout->addWidget(note);
    layout->addWidget(field);
    layout->addWidget(problem);
    layout->addWidget(buttons);
    // The field takes the keys; the buttons are reached with Tab or the mouse.
    ok->setDefault(true);
    field->setFocus();
    dialog.adjustSize();
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vantorello
