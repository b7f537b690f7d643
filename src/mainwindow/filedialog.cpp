#include "filedialog.h"

#include <QFileDialog>

namespace vantorello {

QStringList qtNameFilters(const QString& windowsFilter) {
    const QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    for (QStringList::size_type i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        patterns = patterns.simplified();
        // A description that already ends with its patterns shows them once.
        QString description = parts[i];
        const auto open = description.lastIndexOf(u'(');
        if (open >= 0 && description.endsWith(u')')) {
            QString named = description.mid(open + 1, description.size() - open - 2);
            named.replace(u';', u' ');
            if (named.simplified() == patterns)
                description = description.left(open).trimmed();
        }
        filters << description + QStringLiteral(" (") + patterns + u')';
    }
    return filters;
}

QString pickFilter(const QStringList& filters, int index) {
    if (filters.isEmpty())
        return {};
    return index >= 1 && index <= filters.size() ? filters[index - 1] : filters.front();
}

void setupFileDialog(QFileDialog& dialog, FileDialogMode mode, const QString& windowsFilter,
                     int filterIndex) {
    const bool open = mode == FileDialogMode::Open;
    dialog.setWindowTitle(open ? QStringLiteral("Open") : QStringLiteral("Save As"));
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(QString());
    const QStringList filters = qtNameFilters(windowsFilter);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(pickFilter(filters, filterIndex));
}

QString askFilename(QWidget* parent, FileDialogMode mode) {
    QFileDialog dialog(parent);
    setupFileDialog(dialog, mode, vtlFilter, vtlFilterIndex);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

} // namespace vantorello
