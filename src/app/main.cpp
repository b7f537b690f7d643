// Vantorello: the desktop for this session, then the program over it.
#include <cstdio>
#include <memory>
#include <string>

#include <QApplication>
#include <QSocketNotifier>

#include "app/platformstart.h"
#include "app/program.h"
#include "app/signalexit.h"
#include "app/standarddescriptors.h"
#include "mainwindow/cascadeplace.h"
#include "mainwindow/commandline.h"
#include "output/checkedwrite.h"

namespace {

int run(int argc, char** argv, const vantorello::StandardDescriptors& standard) {
    using namespace vantorello;
    attachConsole();

    // Read before anything needs a display, so --help works anywhere.
    const StartArguments arguments = startArguments(argc, argv);
    const CommandLine commandLine = parseCommandLine(arguments.text, arguments.bytes);
    if (!commandLine.unknown.isEmpty()) {
        std::fprintf(stderr, "vantorello: unknown option %s\n\n%s",
                     commandLine.unknown.toLocal8Bit().constData(),
                     usageText().toLocal8Bit().constData());
        return 2;
    }
    if (!commandLine.error.isEmpty()) {
        std::fprintf(stderr, "vantorello: %s\n\n%s", commandLine.error.toLocal8Bit().constData(),
                     usageText().toLocal8Bit().constData());
        return 2;
    }
    if (commandLine.help || commandLine.version) {
        const QByteArray text = (commandLine.help ? usageText() : versionText()).toLocal8Bit();
        std::string reason;
        if (checkedWrite(stdout, text.toStdString(), standard.outputClosed, reason))
            return 0;
        std::fprintf(stderr, "vantorello: cannot write the %s: %s\n",
                     commandLine.help ? "help text" : "version", reason.c_str());
        return 1;
    }

    surviveLostReader();

    // Before the desktop takes keys and the hot key: from here on a signal ends the program
    // through the event loop, which gives them back.
    SignalExit signalExit;
    // The desktop first: it picks the toolkit's platform, and without a display it says so
    // plainly, where the toolkit would abort.
    const ChosenDesktop chosen = openDesktop(stderr, windowDisplay(argc, argv));
    if (!chosen.desktop) {
        std::fprintf(stderr, "vantorello: %s\n", chosen.error.c_str());
        return 1;
    }
    Desktop& desktop = *chosen.desktop;
    QApplication app(argc, argv);
    std::unique_ptr<QSocketNotifier> signalled;
    if (signalExit.readFd() >= 0) {
        signalled = std::make_unique<QSocketNotifier>(signalExit.readFd(), QSocketNotifier::Read);
        QObject::connect(signalled.get(), &QSocketNotifier::activated, &app, [&signalExit] {
            if (signalExit.take() != 0)
                QCoreApplication::exit(0);
        });
    }
    Program program(desktop, commandLine);
    MainWindow& mainWindow = program.window;
    // Held while the program runs, so the next copy opens clear of this one.
    const CascadePlace place;
    mainWindow.cascade(place.index());
    mainWindow.show();
    if (!chosen.notice.empty())
        mainWindow.setStatus(chosen.notice);
    if (!mainWindow.hotkeyHeld())
        std::fprintf(stderr, "vantorello: %s\n",
                     chosen.noHotkey.empty()
                         ? (mainWindow.startStopKeyName() +
                            " is in use by another program; start and stop with the button")
                               .c_str()
                         : chosen.noHotkey.c_str());
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    // Before anything opens a descriptor, the display above all.
    const vantorello::StandardDescriptors standard = vantorello::openClosedStandardDescriptors();
    const int status = run(argc, argv, standard);
    // Everything is given back by now; a signal that asked for the end still ends it.
    vantorello::SignalExit::endBySignal();
    return status;
}
