// Tremble with clicks, through the real X11 desktop into another client's window: the
// pointer moves only between actions, never between a press and its release nor between
// the two clicks of a double click, which would make a drag or a failed double click.
#include <gtest/gtest.h>

#include "core/runengine.h"
#include "platform/x11/x11desktop.h"
#include "support/fixedrandom.h"
#include "support/xobserver.h"

using namespace vantorello;
using testSupport::XInput;
using testSupport::XObserver;

TEST(TrembleWithClicks, EveryPressAndReleaseIsAtTheActionsPlace) {
    X11Desktop desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error();
    XObserver observer(100, 100, 400, 300);
    ActionTable table;
    const struct {
        const char* kind;
        int x, y;
        std::size_t events;
    } actions[] = {{"Left Double Click", 200, 150, 4}, {"Right Click", 300, 250, 2}};
    for (int nb = 1; nb <= 2; ++nb) {
        Slot& slot = table[nb];
        slot.active = 1;
        slot.setKind(actions[nb - 1].kind);
        slot.x = actions[nb - 1].x;
        slot.y = actions[nb - 1].y;
        slot.interval = 0;
        slot.tremble = 1;
    }
    testSupport::FixedRandom random{{0.0}}; // each tremble goes by (-3, -3)
    RunEngine engine{table, desktop, random};
    engine.start();
    std::size_t expected = 0;
    for (const auto& action : actions) {
        engine.tick();
        expected += action.events;
        const auto& seen = observer.waitFor([&](const auto& e) { return e.size() >= expected; });
        ASSERT_EQ(seen.size(), expected) << action.kind;
        for (std::size_t i = expected - action.events; i < expected; ++i) {
            EXPECT_EQ(seen[i].rootX, action.x) << action.kind << ", event " << i;
            EXPECT_EQ(seen[i].rootY, action.y) << action.kind << ", event " << i;
        }
        // The tremble came after the clicks.
        Point now;
        ASSERT_TRUE(desktop.pointerPosition(now));
        EXPECT_EQ(now.x, action.x - 3) << action.kind;
        EXPECT_EQ(now.y, action.y - 3) << action.kind;
    }
    engine.stop();
}
