// The File menu's commands.
#include <QFile>

#include "actionfile/actionfile.h"
#include "filedialog.h"
#include "form1.h"

namespace vantorello {

namespace {
std::string filename(const QString& name) {
    return QFile::encodeName(name).toStdString();
}
} // namespace

void Form1::mnuFileItemclick(int index) {
    switch (index) {
    case 1:
        loadactions(table_, *this, filename(askfilename(this, FileDialogMode::open)));
        // Also after a failure or a cancel: the panel shows the table as it now is.
        displayaction(selaction_);
        break;
    case 2:
        saveactions(table_, *this, filename(askfilename(this, FileDialogMode::save)));
        break;
    case 4:
        exithandler_();
        break;
    default:
        break;
    }
}

} // namespace vantorello
