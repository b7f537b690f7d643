#include "app/program.h"

namespace vantorello {

Program::Program(Desktop& desktop, const CommandLine& commandline)
    : engine(table, desktop, random),
      window(
          table, engine, desktop, [this] { random.seedfromclock(); }, commandline) {}

} // namespace vantorello
