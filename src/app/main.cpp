// Vantorello: the action table, the run and the desktop for this platform, and the window.
#include <csignal>
#include <cstdio>

#include <QApplication>

#include "app/sessiontype.h"
#include "core/actiontable.h"
#include "core/randomsource.h"
#include "core/runengine.h"
#include "mainwindow/commandline.h"
#include "mainwindow/mainwindow.h"

#ifdef _WIN32
#include "platform/win32/processstart.h"
#include "platform/win32/win32desktop.h"
using PlatformDesktop = vantorello::Win32Desktop;
#else
#include "platform/x11/x11desktop.h"
using PlatformDesktop = vantorello::X11Desktop;
#endif

int main(int argc, char** argv) {
    vantorello::preparesession();
    using namespace vantorello;

#ifdef _WIN32
    useparentconsole();
#endif
    // Read before anything needs a display, so --help works anywhere.
#ifdef _WIN32
    QStringList arguments;
    for (const std::string& a : commandlinearguments())
        arguments.append(QString::fromStdString(a));
#else
    const QStringList arguments = programarguments(argc, argv);
#endif
    const CommandLine commandline = parsecommandline(arguments);
    if (!commandline.unknown.isEmpty()) {
        std::fprintf(stderr, "vantorello: unknown option %s\n\n%s",
                     commandline.unknown.toLocal8Bit().constData(),
                     usagetext().toLocal8Bit().constData());
        return 2;
    }
    if (commandline.help || commandline.version) {
        std::fputs((commandline.help ? usagetext() : versiontext()).toLocal8Bit().constData(),
                   stdout);
        return 0;
    }

#ifndef _WIN32
    // A --verbose reader that goes away (a pipe into head) must not end a run.
    std::signal(SIGPIPE, SIG_IGN);
#endif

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
    MainWindow form(
        table, engine, desktop, [&random] { random.seedfromclock(); }, commandline);
    form.show();
    if (!form.hotkeyheld())
        std::fputs("vantorello: F6 is in use by another program; start and stop with the "
                   "button\n",
                   stderr);
    return app.exec();
}
