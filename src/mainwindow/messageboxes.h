// The file commands' question and messages as modal message boxes over a window.
#pragma once

#include <QString>

#include "filecommands.h"

class QMessageBox;
class QWidget;

namespace vantorello {

inline const QString appTitle = QStringLiteral("Vantorello");

// Yes and No with the question icon; No is the default and what Esc or the close box
// answers, the answer that changes nothing.
void setupOverwriteQuestion(QMessageBox& box);
// OK alone with the warning icon; an empty title gives the application's.
void setupFailureMessage(QMessageBox& box, const QString& text, const QString& title = {});

class WindowFileMessages : public FileMessages {
  public:
    explicit WindowFileMessages(QWidget* parent) : m_parent(parent) {}

    bool askOverwrite(const std::string& name) override;
    void tellSaveFailed(const std::string& reason) override;
    void tellLoadFailed(const std::string& reason) override;

  private:
    QWidget* m_parent;
};

} // namespace vantorello
