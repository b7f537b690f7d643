// During a run the keys that reach the window do nothing there: a text the run types into its
// own window cannot press the button, open a menu or change the table. The mouse still works.
#include <QApplication>
#include <QMenu>
#include <QPushButton>

#include "windowfixture.h"

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

struct RunKeys : WindowTest {
    QPushButton* startButton = nullptr;
    void SetUp() override {
        WindowTest::SetUp();
        startButton = find<QPushButton>("startButton");
        table[1].active = checkChecked;
        table[1].setKind("Nothing");
        inspect(*mainWindow).showSlot(1); // Start stores the panel first
    }
};

TEST_F(RunKeys, KeysDuringARunDoNothingAndWorkAgainAfterIt) {
    mainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
    QTest::mouseClick(startButton, Qt::LeftButton);
    ASSERT_TRUE(engine.running());
    startButton->setFocus();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {Qt::Key_Space, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_O, Qt::AltModifier},    {Qt::Key_F, Qt::AltModifier},
        {Qt::Key_Tab, Qt::NoModifier},   {Qt::Key_5, Qt::NoModifier},
    };
    for (const auto& k : keys) {
        QTest::keyClick(startButton, k.key, k.modifiers);
        QApplication::processEvents();
        EXPECT_TRUE(engine.running()) << k.key;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened on " << k.key;
        EXPECT_EQ(QApplication::focusWidget(), startButton) << k.key;
    }
    // The mouse still stops it, and then the keys work again.
    QTest::mouseClick(startButton, Qt::LeftButton);
    ASSERT_FALSE(engine.running());
    startButton->setFocus();
    QTest::keyClick(startButton, Qt::Key_Space);
    EXPECT_TRUE(engine.running());
    QTest::mouseClick(startButton, Qt::LeftButton);
}

} // namespace
