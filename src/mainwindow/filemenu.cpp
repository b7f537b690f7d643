// The File menu's commands.
#include "commandline.h"
#include "filecommands.h"
#include "filedialog.h"
#include "mainwindow.h"

namespace vantorello {

bool MainWindow::loadFile(const std::string& name) {
    const bool read = loadWithMessage(m_table, m_fileMessages, name);
    // Also after a failure or a cancel: the panel shows the table as it now is.
    showSlot(m_selectedSlot);
    return read;
}

void MainWindow::loadChosenFile() {
    loadFile(fileSystemName(askFilename(this, FileDialogMode::Open)));
}

void MainWindow::saveToChosenFile() {
    // What was typed and not yet stored is saved too, as if the user had clicked into
    // another field first.
    storeSlot(m_selectedSlot);
    saveWithQuestion(m_table, m_fileMessages,
                     fileSystemName(askFilename(this, FileDialogMode::Save)));
}

} // namespace vantorello
