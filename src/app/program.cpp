#include "app/program.h"

namespace vantorello {

Program::Program(Desktop& desktop, const CommandLine& commandLine)
    : engine(table, desktop, random),
      window(
          table, engine, desktop, [this] { random.seedFromClock(); }, commandLine) {}

} // namespace vantorello
