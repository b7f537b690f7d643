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
    attachconsole();

    // Read before anything needs a display, so --help works anywhere.
    const StartArguments arguments = startarguments(argc, argv);
    const CommandLine commandline = parsecommandline(arguments.text, arguments.bytes);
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

    survivelostreader();

    // Before the desktop takes keys and the hot key: from here on a signal ends the program
    // through the event loop, which gives them back.
    SignalExit signalexit;
    // The desktop first: it picks the toolkit's platform, and without a display it says so
    // plainly, where the toolkit would abort.
    const ChosenDesktop chosen = opendesktop(stderr, windowdisplay(argc, argv));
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
    Program program(desktop, commandline);
    MainWindow& mainwindow = program.window;
    // Held while the program runs, so the next copy opens clear of this one.
    const CascadePlace place;
    mainwindow.cascade(place.index());
    mainwindow.show();
    if (!chosen.notice.empty())
        mainwindow.setstatus(chosen.notice);
    if (!mainwindow.hotkeyheld())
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
