// The File menu's commands.
#include <QFile>
#include <QFileInfo>

#include "commandline.h"
#include "filecommands.h"
#include "filedialog.h"
#include "mainwindow.h"

namespace vantorello {

namespace {

// The file's own name, without its folder, as the status line names it.
std::string shownName(const std::string& name) {
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(name))).fileName().toStdString();
}

} // namespace

bool MainWindow::loadFile(const std::string& name) {
    const bool read = loadWithMessage(m_table, m_fileMessages, name);
    // Also after a failure or a cancel: the panel shows the table as it now is.
    showSlot(m_selectedSlot);
    if (read)
        rememberSet(name);
    return read;
}

void MainWindow::loadChosenFile() {
    if (const std::string name = fileSystemName(askFilename(this, FileDialogMode::Open));
        loadFile(name))
        setStatus("Loaded " + shownName(name));
}

void MainWindow::saveToChosenFile() {
    // What was typed and not yet stored is saved too, as if the user had clicked into
    // another field first.
    storeSlot(m_selectedSlot);
    if (const std::string name = fileSystemName(askFilename(this, FileDialogMode::Save));
        saveWithQuestion(m_table, m_fileMessages, name)) {
        setStatus("Saved to " + shownName(name));
        rememberSet(name);
    }
}

} // namespace vantorello
