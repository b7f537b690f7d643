// The File menu's commands.
#include "commandline.h"
#include "filecommands.h"
#include "filedialog.h"
#include "mainwindow.h"

namespace vantorello {

bool MainWindow::loadfile(const std::string& name) {
    const bool read = loadwithmessage(table_, *this, name);
    // Also after a failure or a cancel: the panel shows the table as it now is.
    showslot(selectedslot_);
    return read;
}

void MainWindow::filemenuclick(int index) {
    switch (index) {
    case 1:
        loadfile(filesystemname(askfilename(this, FileDialogMode::open)));
        break;
    case 2:
        // What was typed and not yet stored is saved too, as if the user had clicked into
        // another field first.
        storeslot(selectedslot_);
        savewithquestion(table_, *this, filesystemname(askfilename(this, FileDialogMode::save)));
        break;
    case 4:
        exithandler_();
        break;
    default:
        break;
    }
}

} // namespace vantorello
