// Opens the help or the about window on $DISPLAY and exits when it is closed; for looking at
// the window and taking its picture.
//   vantorello_showwindow help|about
#include <cstring>

#include <QApplication>

#include "helpwindow/helpabout.h"
#include "platform/x11/x11desktop.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vantorello::X11Desktop desktop;
    if (argc > 1 && std::strcmp(argv[1], "about") == 0)
        vantorello::showAbout(desktop);
    else
        vantorello::showHelp(desktop);
    return 0;
}
