// Message boxes and the File menu: the real file dialog, real files and the real action
// file routines.
#include <fstream>
#include <iterator>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>

#include "actionfile/actionfile.h"
#include "mainwindow/filedialog.h"
#include "mainwindow/messageboxes.h"
#include "windowfixture.h"

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

// Binary mode keeps each "\r\n" as two characters, which the searches below rely on. A file that
// cannot be opened gives an empty string, not an error.
std::string readBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete when the function returns. An existing file is replaced.
void writeBytes(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

TEST(MessageBoxes, TheQuestionDefaultsToNoAndTheFailuresOfferOk) {
    QMessageBox question;
    // The box is only set up and never run, so its properties can be read without a modal loop.
    setupOverwriteQuestion(question);
    EXPECT_EQ(question.text(), "Overwrite existing file?");
    EXPECT_EQ(question.windowTitle(), "Vantorello");
    EXPECT_EQ(question.icon(), QMessageBox::Question);
    EXPECT_EQ(question.standardButtons(), QMessageBox::Yes | QMessageBox::No);
    // defaultButton() returns a QPushButton and button() a QAbstractButton, so the cast brings
    // both to one type.
    EXPECT_EQ(static_cast<QAbstractButton*>(question.defaultButton()),
              question.button(QMessageBox::No));
    // Esc has to mean No as well, so that closing the question never overwrites a file.
    EXPECT_EQ(question.escapeButton(), question.button(QMessageBox::No));

    const struct {
        const char* title;
        const char* shown;
    } cases[] = {{"", "Vantorello"}, {"Text Editor", "Text Editor"}};
    // An empty title falls back to the program's name; any other is shown as given.
    for (const auto& c : cases) {
        QMessageBox box;
        setupFailureMessage(box, QStringLiteral("text"), QString::fromLatin1(c.title));
        EXPECT_EQ(box.icon(), QMessageBox::Warning) << c.title;
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok) << c.title;
        EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()), box.button(QMessageBox::Ok));
        EXPECT_EQ(box.escapeButton(), box.button(QMessageBox::Ok)) << c.title;
        EXPECT_EQ(box.windowTitle(), c.shown) << c.title;
        EXPECT_EQ(box.text(), "text");
    }
}

using Dialogs = WindowTest;

TEST_F(Dialogs, OnlyYesReplacesAFile) {
    const struct {
        QMessageBox::StandardButton press; // NoButton: Esc
        bool replace;
    } cases[] = {
        {QMessageBox::Yes, true}, {QMessageBox::No, false}, {QMessageBox::NoButton, false}};
    WindowFileMessages messages(mainWindow.get());
    for (const auto& c : cases) {
        QString text, title;
        // Armed before the question is asked, because askOverwrite does not return until the box
        // is closed. The result must stay in a variable for as long as the box may appear.
        const auto answer = onNextModal<QMessageBox>([&](QMessageBox& box) {
            text = box.text();
            title = box.windowTitle();
            if (c.press == QMessageBox::NoButton)
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                box.button(c.press)->click();
        });
        EXPECT_EQ(messages.askOverwrite("set.vtl"), c.replace) << c.press;
        EXPECT_EQ(text, "Overwrite existing file?");
        EXPECT_EQ(title, "Vantorello");
    }
}

TEST_F(Dialogs, AnAnswerToADialogThatNeverCameFailsAndLeavesNothingBehind) {
    bool ran = false;
    // The macro catches the failure that the block is expected to raise, so this test passes only
    // if the missing dialog is reported.
    EXPECT_NONFATAL_FAILURE(
        {
            const auto answer = onNextModal<QMessageBox>([&](QMessageBox&) { ran = true; });
            QTest::qWait(50);
        },
        "no QMessageBox came up");
    // A box shown afterwards is not answered with the handler of the gone one.
    QMessageBox later;
    later.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
    // Gives a handler that was left behind the time to find this box.
    QTest::qWait(100);
    EXPECT_FALSE(ran);
}

TEST(FileDialog, OffersTheActionFilesAndAddsTheirExtensionOnlyWhenSaving) {
    for (const auto mode : {FileDialogMode::Open, FileDialogMode::Save}) {
        QFileDialog dialog;
        setupFileDialog(dialog, mode);
        EXPECT_EQ(dialog.nameFilters(), QStringList{"Vantorello Configuration File (*.vtl)"});
        EXPECT_EQ(dialog.selectedNameFilter(), "Vantorello Configuration File (*.vtl)");
        // The window asks its own question before it replaces a file, so the dialog's question is
        // switched off; otherwise the user would be asked twice.
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog.defaultSuffix(), mode == FileDialogMode::Save ? "vtl" : "");
    }
}

// Each test gets a directory of its own, which QTemporaryDir removes with the fixture. Triggering
// Load or Save blocks inside the real dialog, so load and save first arm an answer and then
// trigger the item. A message box that may follow has to be armed before that with answerBox; the
// two do not mix, since each waits for its own dialog type.
struct FileMenu : WindowTest {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Answers the next file dialog with a name, or cancels it when the name is empty.
    PendingAnswer answerDialog(const QString& name, QFileDialog::AcceptMode mode) {
        // Name and mode are captured by value, because the handler runs after this function has
        // returned.
        return onNextModal<QFileDialog>([name, mode](QFileDialog& dialog) {
            EXPECT_EQ(dialog.acceptMode(), mode);
            EXPECT_EQ(dialog.nameFilters(), QStringList{"Vantorello Configuration File (*.vtl)"});
            EXPECT_EQ(dialog.selectedNameFilter(), "Vantorello Configuration File (*.vtl)");
            // What the dialog shows for it.
            if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
                EXPECT_EQ(types->currentText(), "Vantorello Configuration File (*.vtl)");
            }
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
            // A name typed without an extension is saved as a .vtl file.
            EXPECT_EQ(dialog.defaultSuffix(),
                      mode == QFileDialog::AcceptSave ? QStringLiteral("vtl") : QString());
            // An empty name stands for the user's cancel, so it never reaches chooseFile.
            if (name.isEmpty()) {
                dialog.reject();
                return;
            }
            chooseFile(dialog, name);
        });
    }

    // Clicks the next message box's only or named button and records what it said.
    PendingAnswer answerBox(QString* text, QString* title, QMessageBox::StandardButton press) {
        // Copies the two pointers, not the strings, so the caller's strings have to live until the
        // box has been answered.
        return onNextModal<QMessageBox>([=](QMessageBox& box) {
            *text = box.text();
            *title = box.windowTitle();
            box.button(press)->click();
        });
    }

    void load(const QString& name) {
        // Kept in a named variable, so it lasts until trigger() returns, which is after the dialog
        // has closed. The handler also checks that the item opened the dialog in the right mode.
        const auto answer = answerDialog(name, QFileDialog::AcceptOpen);
        fileItem(*mainWindow, "loadItem")->trigger();
    }
    void save(const QString& name) {
        const auto answer = answerDialog(name, QFileDialog::AcceptSave);
        fileItem(*mainWindow, "saveItem")->trigger();
    }
};

TEST_F(FileMenu, LoadFillsTheTableAndShowsTheSelectedSlot) {
    ActionTable saved = table;
    saved[1].x = 11;
    saved[1].y = -22;
    saved[1].active = checkChecked;
    saved[1].setKind("Write text");
    // Blanks at both ends, a comma, quotes and a letter outside ASCII: the parts of a text that
    // writing and reading could most easily lose.
    saved[1].text = " héllo, \"world\" ";
    saved[1].interval = 3;
    saved[1].random = checkChecked;
    saved[9].setKind("Right Click");
    // Written without the window, so the test depends on the loading side of the menu alone.
    ASSERT_EQ(saveActions(saved, path("set.vtl").toStdString(), true), SaveOutcome::Saved);

    load(path("set.vtl"));
    for (int slot = 0; slot < nbActions; ++slot) {
        EXPECT_EQ(table[slot].x, saved[slot].x);
        EXPECT_EQ(table[slot].kindName(), saved[slot].kindName());
        EXPECT_EQ(table[slot].text, saved[slot].text);
        // The code has to agree with the name that was loaded, so both are compared.
        EXPECT_EQ(table[slot].kind(), kindCode(saved[slot].kindName()));
    }
    EXPECT_EQ(find<QLineEdit>("xField")->text(), "11");
    EXPECT_EQ(find<QLineEdit>("yField")->text(), "-22");
    EXPECT_EQ(find<QLineEdit>("textField")->text(), " héllo, \"world\" ");
    // Showing the loaded slot also applies the layout of its kind, as a pick from the list would.
    EXPECT_TRUE(find<QLineEdit>("textField")->isVisible());
    EXPECT_EQ(find<QGroupBox>("kindFrame")->title(),
              "What to do ?                    /         Text");
}

TEST_F(FileMenu, ACancelledLoadChangesNothingAndRefreshesThePanel) {
    auto* xField = find<QLineEdit>("xField");
    xField->setText("999"); // typed, never stored
    const ActionTable before = table;
    load(QString());
    EXPECT_EQ(table, before);
    // The panel is read from the table again even after a cancel, so the unsaved 999 is gone.
    EXPECT_EQ(xField->text(), "0");
}

TEST_F(FileMenu, ADamagedFileIsReportedAndLeavesTheTable) {
    ActionTable other = table;
    // Makes the file differ from the table in its very first slot, so a load that stopped halfway
    // would show in the comparison.
    other[0].x = 5;
    ASSERT_EQ(saveActions(other, path("whole.vtl").toStdString(), true), SaveOutcome::Saved);
    std::string bytes = readBytes(path("whole.vtl"));
    std::size_t cut = 0;
    for (int line = 0; line < 50; ++line)
        cut = bytes.find("\r\n", cut) + 2;
    writeBytes(path("five.vtl"), bytes.substr(0, cut)); // five records

    auto* xField = find<QLineEdit>("xField");
    xField->setText("999");
    const ActionTable before = table;
    QString text, title;
    // Armed before load, which returns only after the error box has been closed. It ignores the
    // file dialog that comes first, since it waits for a QMessageBox.
    const auto answer = answerBox(&text, &title, QMessageBox::Ok);
    load(path("five.vtl"));
    EXPECT_EQ(text, "Error encountered while trying to open file, please retry.\n"
                    "The file ends after line 50, before its last record.");
    EXPECT_EQ(title, "Text Editor");
    // The five records that could be read must not be taken over either: a file counts as a whole
    // or not at all.
    EXPECT_EQ(table, before);
    EXPECT_EQ(xField->text(), "0");
}

TEST_F(FileMenu, SaveAddsVtlToANameWithoutOneAndAsksBeforeOverwriting) {
    // Save stores the panel first, so the slot is shown as the table holds it.
    table[1].x = 42;
    inspect(*mainWindow).showSlot(1);
    save(path("actions"));
    const std::string first = readBytes(path("actions.vtl"));
    EXPECT_FALSE(QFile::exists(path("actions")));
    EXPECT_EQ(find<QLabel>("statusLabel")->text(), "Saved to actions.vtl");
    // Fatal, since an empty result would make the later comparison with this content meaningless.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 100);
    // The number stands on a line of its own with a blank on each side.
    EXPECT_NE(first.find("\r\n 42 \r\n"), std::string::npos);

    table[1].x = 43;
    // Needed because Save writes the panel back first: the field still holds 42 and would
    // overwrite the 43 in the table.
    inspect(*mainWindow).showSlot(1);
    QString text, title;
    {
        // The inner block ends this answer before the next one is armed, so the two questions
        // cannot get each other's button.
        const auto answer = answerBox(&text, &title, QMessageBox::No);
        save(path("actions"));
    }
    EXPECT_EQ(text, "Overwrite existing file?");
    EXPECT_EQ(title, "Vantorello");
    // No leaves the file byte for byte as it was, although the table has changed.
    EXPECT_EQ(readBytes(path("actions.vtl")), first);

    {
        const auto answer = answerBox(&text, &title, QMessageBox::Yes);
        save(path("actions"));
    }
    EXPECT_NE(readBytes(path("actions.vtl")).find("\r\n 43 \r\n"), std::string::npos);

    // A name with an extension of its own is kept as typed.
    save(path("actions.txt"));
    EXPECT_TRUE(QFile::exists(path("actions.txt")));
    EXPECT_FALSE(QFile::exists(path("actions.txt.vtl")));
}

TEST_F(FileMenu, ACancelledSaveWritesNothing) {
    save(QString());
    // The whole directory is checked, so a file left under any name would be noticed.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(FileMenu, ExitEndsAtOnce) {
    int exits = 0;
    // Takes the place of the real exit, so the test can count the request and go on.
    mainWindow->setExitHandler([&] { ++exits; });
    fileItem(*mainWindow, "exitItem")->trigger();
    // No answer to a dialog is armed here: the handler has to be called once by the time trigger()
    // returns, with no question in between.
    EXPECT_EQ(exits, 1);
}

} // namespace
