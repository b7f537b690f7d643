// The file dialog of the File menu, for action files, to open one or to save to one.
#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace vantorello {

inline const QString vtlFilter = QStringLiteral("Vantorello Configuration File (*.vtl)");

enum class FileDialogMode { Open, Save };

// No default extension is added and the dialog never asks about overwriting (the caller asks).
void setupFileDialog(QFileDialog& dialog, FileDialogMode mode);

// The chosen name, empty when the dialog was cancelled.
QString askFilename(QWidget* parent, FileDialogMode mode);

} // namespace vantorello
