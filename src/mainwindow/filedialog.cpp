/*
 * Sets up and runs the modal dialog that asks for the name of an action file to open or to save
 * to.
 */
#include "filedialog.h"

#include <QFileDialog>

namespace vantorello {

void setupFileDialog(QFileDialog& dialog, FileDialogMode mode) {
    const bool open = mode == FileDialogMode::Open;
    dialog.setWindowTitle(open ? QStringLiteral("Open") : QStringLiteral("Save As"));
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet, which saving needs.
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Otherwise Qt would ask too, before saveWithQuestion does.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A name typed without an extension is saved as a .vtl file, which Load then lists.
    dialog.setDefaultSuffix(open ? QString() : QStringLiteral("vtl"));
    dialog.setNameFilter(vtlFilter);
}

QString askFilename(QWidget* parent, FileDialogMode mode) {
    QFileDialog dialog(parent);
    setupFileDialog(dialog, mode);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    // Guards front(), which must not be called on an empty list.
    return files.isEmpty() ? QString() : files.front();
}

} // namespace vantorello
