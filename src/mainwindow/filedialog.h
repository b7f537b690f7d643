// The file dialog of the File menu, set up from a Windows filter string ("description|
// pattern|..."), a 1-based filter index, and the open or save mode.
#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace vantorello {

inline const QString vtlFilter = QStringLiteral("Vantorello Configuration File(*.vtl)|*.vtl");
inline constexpr int vtlFilterIndex = 2;

// "Text|*.txt;*.text" gives "Text (*.txt *.text)", which Qt shows as it is and reads its
// patterns from the last parentheses. A description that ends with its own patterns shows them
// once ("Text(*.txt)|*.txt" gives "Text (*.txt)"); other parentheses stay as written.
QStringList qtNameFilters(const QString& windowsFilter);

// The filter the index names; an index outside the list gives the first, as Windows does.
QString pickFilter(const QStringList& filters, int index);

enum class FileDialogMode { Open, Save };

// No default extension is added and the dialog never asks about overwriting (the caller asks).
void setupFileDialog(QFileDialog& dialog, FileDialogMode mode, const QString& windowsFilter,
                     int filterIndex);

// The chosen name, empty when the dialog was cancelled.
QString askFilename(QWidget* parent, FileDialogMode mode);

} // namespace vantorello
