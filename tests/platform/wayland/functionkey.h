// A keyboard of the test's own on the compositor with a single key, F6, for what the
// compositor itself does with that key.
#pragma once

#include <memory>

namespace vantorello::waylandTest {

class FunctionKey {
  public:
    FunctionKey();
    ~FunctionKey();
    FunctionKey(const FunctionKey&) = delete;
    FunctionKey& operator=(const FunctionKey&) = delete;

    bool ok() const;
    // Down and up, and waits until the compositor has had both.
    void press();

    struct State;

  private:
    std::unique_ptr<State> m_text;
};

} // namespace vantorello::waylandTest
