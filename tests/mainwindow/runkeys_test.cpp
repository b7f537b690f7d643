// During a run the keys that reach the window do nothing there: a text the run types into its
// own window cannot press the button, open a menu or change the table. The mouse still works.
#include <QApplication>
#include <QMenu>
#include <QPushButton>

#include "windowfixture.h"

using namespace vantorello;
using namespace vantorello::testsupport;

namespace {

struct RunKeys : WindowTest {
    QPushButton* startbutton = nullptr;
    void SetUp() override {
        WindowTest::SetUp();
        startbutton = find<QPushButton>("startbutton");
        table[1].active = checkchecked;
        table[1].setkind("Nothing");
    }
};

TEST_F(RunKeys, KeysDuringARunDoNothingAndWorkAgainAfterIt) {
    mainwindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainwindow.get()));
    QTest::mouseClick(startbutton, Qt::LeftButton);
    ASSERT_TRUE(engine.running());
    startbutton->setFocus();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {Qt::Key_Space, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_O, Qt::AltModifier},    {Qt::Key_F, Qt::AltModifier},
        {Qt::Key_Tab, Qt::NoModifier},   {Qt::Key_5, Qt::NoModifier},
    };
    for (const auto& k : keys) {
        QTest::keyClick(startbutton, k.key, k.modifiers);
        QApplication::processEvents();
        EXPECT_TRUE(engine.running()) << k.key;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened on " << k.key;
        EXPECT_EQ(QApplication::focusWidget(), startbutton) << k.key;
    }
    // The mouse still stops it, and then the keys work again.
    QTest::mouseClick(startbutton, Qt::LeftButton);
    ASSERT_FALSE(engine.running());
    startbutton->setFocus();
    QTest::keyClick(startbutton, Qt::Key_Space);
    EXPECT_TRUE(engine.running());
    QTest::mouseClick(startbutton, Qt::LeftButton);
}

} // namespace
