// Vantorello: the action table, the run and the desktop for this platform, and the window.
#include <cstdio>

#include <QApplication>

#include "app/sessiontype.h"
#include "core/actiontable.h"
#include "core/randomsource.h"
#include "core/runengine.h"
#include "mainwindow/commandline.h"
#include "mainwindow/form1.h"

#ifdef _WIN32
#include "platform/win32/win32desktop.h"
using PlatformDesktop = vantorello::Win32Desktop;
#else
#include "platform/x11/x11desktop.h"
using PlatformDesktop = vantorello::X11Desktop;
#endif

int main(int argc, char** argv) {
    vantorello::preparesession();
    using namespace vantorello;

    // The desktop first: without a display it says so plainly, where the toolkit would abort.
    PlatformDesktop desktop;
#ifndef _WIN32
    if (!desktop.ok()) {
        std::fprintf(stderr, "vantorello: %s\n", desktop.error().c_str());
        return 1;
    }
#endif
    QApplication app(argc, argv);
    ActionTable table;
    ClockRandom random;
    RunEngine engine(table, desktop, random);
    Form1 form(
        table, engine, desktop, [&random] { random.seedfromclock(); },
        argumenttext(QCoreApplication::arguments().mid(1)));
    form.show();
    return app.exec();
}
