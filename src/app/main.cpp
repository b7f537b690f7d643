// Vantorello: the action table, the run and the desktop for this platform, and the window.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QSocketNotifier>

#include "app/desktopchoice.h"
#include "app/signalexit.h"
#include "app/standarddescriptors.h"
#include "core/actiontable.h"
#include "core/randomsource.h"
#include "core/runengine.h"
#include "mainwindow/cascadeplace.h"
#include "mainwindow/commandline.h"
#include "mainwindow/mainwindow.h"
#include "output/checkedwrite.h"

#ifdef _WIN32
#include "platform/win32/processstart.h"
#else
#include "platform/x11/toolkitdisplay.h"
#endif

namespace {

int run(int argc, char** argv, const vantorello::StandardDescriptors& standard) {
    using namespace vantorello;

#ifdef _WIN32
    useparentconsole();
#endif
    // Read before anything needs a display, so --help works anywhere.
#ifdef _WIN32
    QStringList arguments;
    const std::vector<std::string> bytes = commandlinearguments();
    for (const std::string& a : bytes)
        arguments.append(QString::fromStdString(a));
#else
    const QStringList arguments = programarguments(argc, argv);
    // The file system takes names as bytes, whatever the locale makes of them.
    const std::vector<std::string> bytes(argv + 1, argv + argc);
#endif
    const CommandLine commandline = parsecommandline(arguments, bytes);
    if (!commandline.unknown.isEmpty()) {
        std::fprintf(stderr, "vantorello: unknown option %s\n\n%s",
                     commandline.unknown.toLocal8Bit().constData(),
                     usagetext().toLocal8Bit().constData());
        return 2;
    }
    if (commandline.help || commandline.version) {
        const QByteArray text = (commandline.help ? usagetext() : versiontext()).toLocal8Bit();
        std::string reason;
        if (checkedwrite(stdout, text.toStdString(), standard.outputclosed, reason))
            return 0;
        std::fprintf(stderr, "vantorello: cannot write the %s: %s\n",
                     commandline.help ? "help text" : "version", reason.c_str());
        return 1;
    }

#ifndef _WIN32
    // A --verbose reader that goes away (a pipe into head) must not end a run.
    std::signal(SIGPIPE, SIG_IGN);
#endif

    // Before the desktop takes keys and the hot key: from here on a signal ends the program
    // through the event loop, which gives them back.
    SignalExit signalexit;
    // The desktop first: it picks the toolkit's platform, and without a display it says so
    // plainly, where the toolkit would abort.
#ifdef _WIN32
    const ChosenDesktop chosen = opendesktop(stderr);
#else
    // The X display the window would be on, -display included.
    const ChosenDesktop chosen = opendesktop(stderr, toolkitdisplay(argc, argv));
#endif
    if (!chosen.desktop) {
        std::fprintf(stderr, "vantorello: %s\n", chosen.error.c_str());
        return 1;
    }
    Desktop& desktop = *chosen.desktop;
    QApplication app(argc, argv);
    std::unique_ptr<QSocketNotifier> signalled;
    if (signalexit.readfd() >= 0) {
        signalled = std::make_unique<QSocketNotifier>(signalexit.readfd(), QSocketNotifier::Read);
        QObject::connect(signalled.get(), &QSocketNotifier::activated, &app, [&signalexit] {
            if (signalexit.take() != 0)
                QCoreApplication::exit(0);
        });
    }
    ActionTable table;
    ClockRandom random;
    RunEngine engine(table, desktop, random);
    MainWindow form(
        table, engine, desktop, [&random] { random.seedfromclock(); }, commandline);
    // Held while the program runs, so the next copy opens clear of this one.
    const CascadePlace place;
    form.cascade(place.index());
    form.show();
    if (!chosen.notice.empty())
        form.setstatus(chosen.notice);
    if (!form.hotkeyheld())
        std::fprintf(stderr, "vantorello: %s\n",
                     chosen.nohotkey.empty()
                         ? "F6 is in use by another program; start and stop with the button"
                         : chosen.nohotkey.c_str());
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    // Before anything opens a descriptor, the display above all.
    const vantorello::StandardDescriptors standard = vantorello::openclosedstandarddescriptors();
    const int status = run(argc, argv, standard);
    // Everything is given back by now; a signal that asked for the end still ends it.
    vantorello::SignalExit::endbysignal();
    return status;
}
