// The program put together: the action table, the random source, the run and the main window
// over a desktop. Made once the QApplication exists; the window is shown by the caller.
#pragma once

#include "core/actiontable.h"
#include "core/randomsource.h"
#include "core/runengine.h"
#include "mainwindow/commandline.h"
#include "mainwindow/mainwindow.h"
#include "platform/desktop.h"

namespace vantorello {

class Program {
  public:
    Program(Desktop& desktop, const CommandLine& commandLine);

    ActionTable table;
    ClockRandom random;
    RunEngine engine;
    MainWindow window; // last: it leaves the engine and the desktop before they go
};

} // namespace vantorello
