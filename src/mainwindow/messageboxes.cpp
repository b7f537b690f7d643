#include "messageboxes.h"

#include <QMessageBox>

namespace vantorello {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void setupOverwriteQuestion(QMessageBox& box) {
    box.setWindowTitle(appTitle);
    box.setText(QString::fromLatin1(overwriteQuestion));
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
}

void setupFailureMessage(QMessageBox& box, const QString& text, const QString& title) {
    box.setWindowTitle(title.isEmpty() ? appTitle : title);
    box.setText(text);
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
}

bool WindowFileMessages::askOverwrite(const std::string&) {
    QMessageBox box(m_parent);
    setupOverwriteQuestion(box);
    box.exec();
    return box.standardButton(box.clickedButton()) == QMessageBox::Yes;
}

void WindowFileMessages::tellSaveFailed(const std::string& reason) {
    QMessageBox box(m_parent);
    setupFailureMessage(box, fromUtf8(withReason(saveFailedMessage, reason)));
    box.exec();
}

void WindowFileMessages::tellLoadFailed(const std::string& reason) {
    QMessageBox box(m_parent);
    setupFailureMessage(box, fromUtf8(withReason(loadFailedMessage, reason)),
                        QString::fromLatin1(loadFailedTitle));
    box.exec();
}

} // namespace vantorello
