// Action sets for the tests and benchmarks that start the real program, written by the
// program's own save routine.
#pragma once

#include <string>
#include <vector>

namespace vantorello::testSupport {

struct SetAction {
    int slot;
    const char* kind;
    int x, y;
    int interval;
    std::string text;
};

// A temporary folder of its own that is removed with it.
class Scratch {
  public:
    Scratch();
    ~Scratch();
    std::string path(const std::string& name) const { return m_folder + "/" + name; }

  private:
    std::string m_folder;
};

// The default table with just these slots active; throws when the save fails.
void writeActionSet(const std::string& file, const std::vector<SetAction>& actions);

} // namespace vantorello::testSupport
