// A keyboard of the test's own on the compositor with F6, F7 and the modifiers, for what the
// compositor itself does with those keys.
#pragma once

#include <initializer_list>
#include <memory>

namespace vantorello::waylandTest {

class FunctionKey {
  public:
    FunctionKey();
    ~FunctionKey();
    FunctionKey(const FunctionKey&) = delete;
    FunctionKey& operator=(const FunctionKey&) = delete;

    // X key codes.
    enum Key : int { F6 = 72, F7 = 73, Shift = 50, Control = 37, Alt = 64, Super = 133 };

    bool ok() const;
    // Down and up with the modifiers held, and waits until the compositor has had it all.
    void press(Key key = F6, std::initializer_list<Key> held = {});

    struct State;

  private:
    std::unique_ptr<State> m_text;
};

} // namespace vantorello::waylandTest
