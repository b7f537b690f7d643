#include "runoptionsdialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/duration.h"
#include "core/setoptions.h"

namespace vantorello {

namespace {

QDialogButtonBox* okAndCancel(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("buttons"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

bool askStepLength(QWidget* parent, std::int32_t& stepMs) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("stepLengthDialog"));
    dialog.setWindowTitle(QStringLiteral("Step length"));
    auto* field = new QSpinBox;
    field->setObjectName(QStringLiteral("stepField"));
    field->setRange(shortestStepMs, longestStepMs);
    field->setSuffix(QStringLiteral(" ms"));
    field->setValue(stepMs);
    auto* layout = new QFormLayout(&dialog);
    auto* note = new QLabel(QStringLiteral("The run performs an action or counts down a wait "
                                           "once a step; a wait of N lasts N steps."));
    note->setWordWrap(true);
    layout->addRow(note);
    layout->addRow(QStringLiteral("&Step length:"), field);
    layout->addRow(okAndCancel(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    stepMs = field->value();
    return true;
}

bool askStopCondition(QWidget* parent, StopCondition& stop) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("stopConditionDialog"));
    dialog.setWindowTitle(QStringLiteral("Stop condition"));
    auto* roundsField = new QSpinBox;
    roundsField->setObjectName(QStringLiteral("roundsField"));
    roundsField->setRange(0, mostRounds);
    roundsField->setSpecialValueText(QStringLiteral("no limit"));
    roundsField->setValue(stop.rounds);
    auto* timeField = new QLineEdit;
    timeField->setObjectName(QStringLiteral("timeField"));
    timeField->setPlaceholderText(QStringLiteral("no limit"));
    if (stop.seconds > 0)
        timeField->setText(QString::fromStdString(durationText(stop.seconds)));
    auto* problem = new QLabel;
    problem->setObjectName(QStringLiteral("problemLabel"));
    problem->hide();

    auto* layout = new QFormLayout(&dialog);
    auto* note = new QLabel(QStringLiteral("A run ends by itself after the rounds (one pass "
                                           "through the active actions) or the time, whichever "
                                           "comes first."));
    note->setWordWrap(true);
    layout->addRow(note);
    layout->addRow(QStringLiteral("&Rounds:"), roundsField);
    layout->addRow(QStringLiteral("&Time (90s, 10m, 1h30m):"), timeField);
    layout->addRow(problem);
    QDialogButtonBox* buttons = okAndCancel(dialog);
    layout->addRow(buttons);

    std::int32_t seconds = 0;
    // OK only takes a time that reads; what is wrong is said beside it.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const QString text = timeField->text().trimmed();
        seconds = 0;
        if (!text.isEmpty() && !parseDuration(text.toStdString(), seconds)) {
            problem->setText(
                QStringLiteral("\"%1\" is no time from 1s to %2.")
                    .arg(text, QString::fromStdString(durationText(longestDurationSeconds))));
            problem->show();
            timeField->setFocus();
            return;
        }
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    stop.rounds = roundsField->value();
    stop.seconds = seconds;
    return true;
}

} // namespace vantorello
