// A MainWindow over the recording desktop, shown on the test's X server, and the helpers the
// window tests drive it with.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <utility>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/runengine.h"
#include "mainwindow/mainwindow.h"
#include "support/fixedrandom.h"
#include "support/recordingdesktop.h"
#include "windowinspector.h"

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace vantorello {
inline void PrintTo(const ActionTable& t, std::ostream* out) {
    for (std::size_t i = 0; i < nbSlots; ++i)
        *out << "\n  " << i << ": " << t[i].x << ' ' << t[i].y << ' ' << t[i].active << " \""
             << t[i].kindName() << "\" \"" << t[i].text << "\" " << t[i].interval << ' '
             << t[i].random << ' ' << t[i].tremble << " code " << t[i].kind();
}
} // namespace vantorello

namespace vantorello::testSupport {

// Processes events until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()>& condition, int ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

template <typename T> T* child(QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Picks an item from the open list of a combo box with the mouse, as a user does.
inline void pickFromList(QComboBox& box, const QString& text) {
    box.showPopup();
    QAbstractItemView* view = box.view();
    ASSERT_TRUE(waitFor([view] { return view->isVisible(); }));
    const int row = box.findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    const QRect item = view->visualRect(box.model()->index(row, 0));
    QTest::mouseMove(view->viewport(), item.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    ASSERT_TRUE(waitFor([view] { return !view->isVisible(); }));
}

// An answer to a dialog that the code under test is about to show modally. It is pending
// until the object goes out of scope: then a dialog that never came up fails the test, and
// no timer is left to answer a later test's dialog with this one's handler.
class [[nodiscard]] PendingAnswer {
  public:
    PendingAnswer(std::unique_ptr<QTimer> timer, std::shared_ptr<bool> answered, const char* what)
        : m_timer(std::move(timer)), m_answered(std::move(answered)), m_what(what) {}
    PendingAnswer(PendingAnswer&&) = default;
    PendingAnswer& operator=(PendingAnswer&&) = delete;
    ~PendingAnswer() {
        if (!m_timer)
            return; // moved away
        m_timer->stop();
        if (!*m_answered)
            ADD_FAILURE() << "no " << m_what << " came up";
    }
    bool answered() const { return *m_answered; }

  private:
    std::unique_ptr<QTimer> m_timer;
    std::shared_ptr<bool> m_answered;
    const char* m_what;
};

// Runs the handler on the next visible top-level T once it is up, however long that takes
// while the answer is pending; a T still open after the handler is closed, so a failing
// test never hangs in a modal loop.
template <typename T> PendingAnswer onNextModal(std::function<void(T&)> handler) {
    auto timer = std::make_unique<QTimer>();
    auto answered = std::make_shared<bool>(false);
    timer->setInterval(10);
    QTimer* ticking = timer.get();
    QObject::connect(ticking, &QTimer::timeout, [ticking, answered, handler] {
        T* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
                found = t;
        if (!found)
            return;
        ticking->stop();
        *answered = true;
        QPointer<T> guard(found);
        handler(*found);
        if (guard && guard->isVisible())
            guard->close();
    });
    timer->start();
    return {std::move(timer), std::move(answered), T::staticMetaObject.className()};
}

// Answers a file dialog with this path as a user types it into the name field. Its
// selectFile() leaves the field alone once the field has the focus, which a dialog shown for
// a while has, so that would accept whatever the field held.
inline void chooseFile(QFileDialog& dialog, const QString& path) {
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->setText(path);
    // Saving, the dialog adds .vtl to a name without an extension.
    const QStringList chosen = dialog.selectedFiles();
    EXPECT_TRUE(chosen == QStringList{path} || chosen == QStringList{path + QStringLiteral(".vtl")})
        << chosen.join(u' ').toStdString();
    static_cast<QDialog&>(dialog).accept();
    EXPECT_FALSE(dialog.isVisible()) << "the dialog did not take " << path.toStdString();
}

inline QAction* fileItem(MainWindow& mainWindow, const char* name) {
    auto* item = mainWindow.findChild<QAction*>(QString::fromLatin1(name));
    if (!item)
        ADD_FAILURE() << "no File item " << name;
    return item;
}

struct WindowTest : ::testing::Test {
    ActionTable table;
    testSupport::RecordingDesktop desktop;
    testSupport::FixedRandom random{{0.5}};
    RunEngine engine{table, desktop, random};
    int seeds = 0;
    std::unique_ptr<MainWindow> mainWindow;

    void SetUp() override { open(QString()); }
    void TearDown() override { mainWindow.reset(); }

    void open(const QString& arguments) {
        mainWindow.reset();
        mainWindow = std::make_unique<MainWindow>(
            table, engine, desktop, [this] { ++seeds; }, arguments);
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    }

    template <typename T> T* find(const char* name) { return child<T>(*mainWindow, name); }
};

} // namespace vantorello::testSupport
