// The command line as the window takes it (the file, the automatic start, the status log)
// and F6 as the window handles it, over the recording desktop.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "actionfile/actionfile.h"
#include "helpwindow/helpwindow.h"
#include "mainwindow/commandline.h"
#include "windowfixture.h"

using namespace vantorello;
using namespace vantorello::testSupport;

namespace {

// Reads the literals as UTF-8, so a test can spell names outside ASCII.
QStringList args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list)
        out.append(QString::fromUtf8(a));
    return out;
}

// Each case gives the arguments and then every field expected, so a switch that also sets a second
// flag fails. The first name ending in .vtl, in either case of letters, is the file and later ones
// are dropped. A leading dash or backslash keeps an argument from being a file, and switches must
// match exactly: "--Verbose" does not turn verbose on.
TEST(CommandLine, EachArgumentIsTakenForWhatItIs) {
    const struct {
        QStringList arguments;
        const char* file;
        bool autostart, verbose, help, version;
        // The first argument with two leading dashes that is not recognised, or empty if there is
        // none: "--auto", "--help", "--Verbose" gives "--auto", and help is still set. Arguments
        // with a single dash, such as "-v", are passed over without being reported.
        const char* unknown;
    } cases[] = {
        {{}, "", false, false, false, false, ""},
        {args({"--autostart", "--verbose", "a.vtl"}), "a.vtl", true, true, false, false, ""},
        {args({"dir/My Set.VTL"}), "dir/My Set.VTL", false, false, false, false, ""},
        {args({"a.vtl", "b.vtl"}), "a.vtl", false, false, false, false, ""},
        // Not files: an option or a switch, or no .vtl at the end.
        {args({"-a.vtl", "\\a.vtl", "notes.txt", "a.vtl.bak", ".vtlx"}), "", false, false, false,
         false, ""},
        {args({"/a"}), "", false, false, false, false, ""},
        {args({"\\ab"}), "", false, false, false, false, ""},
        {args({"-v", "-autostart"}), "", false, false, false, false, ""},
        {args({"--help"}), "", false, false, true, false, ""},
        {args({"--version", "x.vtl"}), "x.vtl", false, false, false, true, ""},
        {args({"--auto", "--help", "--Verbose"}), "", false, false, true, false, "--auto"},
        {args({"--autostart=1"}), "", false, false, false, false, "--autostart=1"},
        {args({"--"}), "", false, false, false, false, "--"},
    };
    for (const auto& c : cases) {
        const CommandLine l = parseCommandLine(c.arguments);
        const std::string what = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(l.argumentText, c.arguments.join(u' ')) << what;
        EXPECT_EQ(l.file, QString::fromUtf8(c.file)) << what;
        EXPECT_EQ(l.autostart, c.autostart) << what;
        EXPECT_EQ(l.verbose, c.verbose) << what;
        EXPECT_EQ(l.help, c.help) << what;
        EXPECT_EQ(l.version, c.version) << what;
        EXPECT_EQ(l.unknown, QString::fromUtf8(c.unknown)) << what;
    }
}

TEST(CommandLine, TheFileNameIsTheArgumentsOwnBytes) {
    // Bytes that are no UTF-8 read as a replacement character, which names no file.
    const std::vector<std::string> bytes = {"--verbose", "caf\xe9.vtl", "b.vtl"};
    // The texts and the bytes run in parallel, so the file found at index 1 of the texts takes its
    // name from index 1 of the bytes.
    QStringList arguments;
    for (const auto& b : bytes)
        arguments.append(QString::fromLocal8Bit(b.c_str()));
    const CommandLine l = parseCommandLine(arguments, bytes);
    EXPECT_EQ(l.filename, "caf\xe9.vtl");
    // Only the ending is compared, because the text form has lost the byte that filename keeps.
    EXPECT_TRUE(l.file.endsWith(QStringLiteral(".vtl")));
    // Without the bytes the name is encoded from the text.
    EXPECT_EQ(parseCommandLine(args({"Gr\u00fc\u00dfe.vtl"})).filename, "Gr\u00fc\u00dfe.vtl");
}

TEST(CommandLine, ArgumentsAreJoinedBySingleBlanks) {
    EXPECT_EQ(argumentText({}), "");
    EXPECT_EQ(argumentText({"\\a"}), "\\a");
    // An empty argument still gets its separator, which leaves a blank at the end.
    EXPECT_EQ(argumentText({"\\a", ""}), "\\a ");
    EXPECT_EQ(argumentText({"a", "b", "c"}), "a b c");
}

// Builds the window anew from a command line. The table, engine and desktop carry over from one
// start() to the next within a test, and boxes keeps adding up across them.
struct StartupFile : WindowTest {
    QTemporaryDir dir;
    std::vector<std::string> boxes;

    QString writeSet() {
        ActionTable t;
        t.resetToDefaults();
        t[1].x = 123;
        t[1].y = 456;
        t[1].active = checkChecked;
        t[1].setKind("Right Click");
        t[1].interval = 2;
        const QString name = dir.filePath(QStringLiteral("set one.vtl"));
        // Saved with the program's own writer, so the start reads a file in the real format; the
        // blank in its name must survive the command line too.
        EXPECT_EQ(saveActions(t, name.toStdString(), true), SaveOutcome::Saved);
        return name;
    }

    // Opens the window with this command line; every message box it shows is written down
    // and closed.
    void start(const QStringList& arguments) {
        // The old window has to go first: assigning alone would build the new one while the old
        // one still used the same engine and desktop.
        mainWindow.reset();
        mainWindow = std::make_unique<MainWindow>(
            table, engine, desktop, [] {}, parseCommandLine(arguments));
        // Owned by the window, so the next start() removes this timer together with it.
        auto* watch = new QTimer(mainWindow.get());
        QObject::connect(watch, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back((box->windowTitle() + u'|' + box->text()).toStdString());
                box->accept();
            }
        });
        // Started before the window is shown, so that a box raised during startup is closed from
        // within its own loop and cannot block the test.
        watch->start(10);
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
        QTest::qWait(300);
    }
};

TEST_F(StartupFile, AFileIsLoadedAndShownAndRunsOnlyWhenAsked) {
    const QString name = writeSet();
    start({name});
    EXPECT_EQ(table[1].x, 123);
    // The number kind() gives for the "Right Click" that writeSet() stored.
    EXPECT_EQ(table[1].kind(), 11);
    EXPECT_EQ(find<QLineEdit>("xField")->text(), "123");
    EXPECT_EQ(find<QLineEdit>("intervalField")->text(), "2");
    EXPECT_FALSE(inspect(*mainWindow).running());
    EXPECT_FALSE(inspect(*mainWindow).autostart());

    start({QStringLiteral("--autostart"), name});
    EXPECT_TRUE(inspect(*mainWindow).autostart());
    EXPECT_TRUE(inspect(*mainWindow).running());
    // The 300 ms wait in start() ends before the run's first tick, so the opening text still
    // stands; the next line waits for the tick to replace it.
    EXPECT_EQ(find<QLabel>("statusLabel")->text(), "Automation started");
    EXPECT_TRUE(waitFor([&] { return find<QLabel>("statusLabel")->text().startsWith("Doing"); }));
    EXPECT_EQ(find<QLabel>("statusLabel")->text(), "Doing action :  1 : Right Click");
    inspect(*mainWindow).stop();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StartupFile, AFileThatFailsIsReportedOnceAndStartsNoRun) {
    // The automatic start is asked for, so only the failed load can hold the run back.
    start({QStringLiteral("--autostart"), dir.filePath(QStringLiteral("missing.vtl"))});
    QTest::qWait(1200); // past the first tick a run would have had
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Text Editor|Error encountered while trying to open file, please retry.\n"
                        "The file does not exist.");
    EXPECT_FALSE(inspect(*mainWindow).running());
    EXPECT_EQ(find<QLabel>("statusLabel")->text(), "F6 starts and stops this window's run");
    EXPECT_EQ(find<QLineEdit>("xField")->text(), "0"); // the panel shows slot 1 as it stands
}

using HotKey = WindowTest;

TEST_F(HotKey, IsHeldWhileTheWindowIsUpAndTogglesLikeTheButton) {
    const std::string registered = "claimHotkey " + std::to_string(mainWindow->winId());
    // Counted, not just looked for, so a second claim for the same window would fail.
    EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), registered), 1);
    EXPECT_TRUE(mainWindow->hotkeyHeld());
    EXPECT_EQ(find<QPushButton>("startButton")->toolTip(),
              "Start or stop the run\nF6 starts and stops from any window");

    table[1].active = checkChecked;
    inspect(*mainWindow).showSlot(1); // F6 stores the panel first
    // Calls the listener as the desktop would on a key press, so no real key is needed.
    desktop.listener->hotkeyPressed();
    EXPECT_TRUE(inspect(*mainWindow).running());
    EXPECT_EQ(find<QPushButton>("startButton")->text(), "Stop Automatic Movement");
    desktop.listener->hotkeyPressed();
    EXPECT_FALSE(inspect(*mainWindow).running());
    EXPECT_EQ(find<QLabel>("statusLabel")->text(), "Automation stopped");

    // Drops the calls recorded so far, so the release counted below comes from destroying the
    // window.
    desktop.clear();
    mainWindow.reset();
    EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), "releaseHotkey"), 1);
}

TEST_F(HotKey, DoesNothingUnderOurDialogsOrWhileGetWaits) {
    // A message box, the about window, the file dialog.
    const std::vector<std::function<void()>> openers = {
        [&] { WindowFileMessages(mainWindow.get()).askOverwrite("set.vtl"); },
        [&] { find<QAction>("aboutItem")->trigger(); },
        [&] { fileItem(*mainWindow, "loadItem")->trigger(); },
    };
    for (std::size_t i = 0; i < openers.size(); ++i) {
        bool tried = false;
        auto* timer = new QTimer(mainWindow.get());
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            if (!QApplication::activeModalWidget())
                return;
            timer->stop();
            desktop.listener->hotkeyPressed();
            // Proves that a dialog did come up; without it an opener that showed nothing would
            // pass unnoticed.
            tried = true;
            EXPECT_FALSE(inspect(*mainWindow).running()) << "opener " << i;
            // Closing the dialog lets the opener return; the run is then checked again, in case
            // the key press had only been put off.
            QApplication::activeModalWidget()->close();
        });
        timer->start(20);
        openers[i]();
        EXPECT_TRUE(tried) << "opener " << i;
        EXPECT_FALSE(inspect(*mainWindow).running()) << "opener " << i;
        // The timer's lambda refers to locals of this round, so it must not outlive them, even if
        // no dialog came and it is still running.
        delete timer;
    }

    // While Get waits, F6 cancels it and starts nothing.
    QTest::mouseClick(find<QPushButton>("getButton"), Qt::LeftButton);
    ASSERT_TRUE(inspect(*mainWindow).capturing());
    desktop.listener->hotkeyPressed();
    EXPECT_FALSE(inspect(*mainWindow).running());
    EXPECT_FALSE(inspect(*mainWindow).capturing());
    EXPECT_EQ(find<QLabel>("statusLabel")->text(), "Get cancelled");
    QTest::mouseClick(find<QPushButton>("getButton"), Qt::LeftButton);
    ASSERT_TRUE(inspect(*mainWindow).capturing());
    // This time Get ends by receiving its press instead of being cancelled, and F6 starts a run
    // again: the block lasts only while Get waits.
    inspect(*mainWindow).capturedPress(MouseButton::Left);
    desktop.listener->hotkeyPressed();
    EXPECT_TRUE(inspect(*mainWindow).running());
    inspect(*mainWindow).stop();
}

// Where F6 belongs to another program nothing in the window claims it, and the status line
// says so once.
TEST(HotKeyTaken, NeitherTheTipNorTheAboutWindowClaimsF6) {
    ActionTable table;
    testSupport::RecordingDesktop desktop;
    // Set before the window is built, so that its claim on the key fails; this is why the test
    // makes its own objects and does not use WindowTest.
    desktop.hotkeyFails = true;
    testSupport::FixedRandom random{{0.5}};
    RunEngine engine{table, desktop, random};
    MainWindow mainWindow(
        table, engine, desktop, [] {}, QString());
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    EXPECT_FALSE(mainWindow.hotkeyHeld());
    auto* start = child<QPushButton>(mainWindow, "startButton");
    EXPECT_FALSE(start->toolTip().contains("F6")) << start->toolTip().toStdString();
    auto* status = child<QLabel>(mainWindow, "statusLabel");
    EXPECT_EQ(status->text(), "F6 belongs to another program");

    QString about;
    // Prepared before the trigger, which does not return until the about window has been closed.
    const auto answer = onNextModal<HelpWindow>([&](HelpWindow& w) {
        for (QLabel* l : w.findChildren<QLabel*>())
            about += l->text() + u'\n';
        w.close();
    });
    child<QAction>(mainWindow, "aboutItem")->trigger();
    // An empty text would contain no "F6" either, so the labels must have been read for the next
    // check to mean anything.
    EXPECT_FALSE(about.isEmpty());
    EXPECT_FALSE(about.contains("F6")) << about.toStdString();

    // Once: the next text replaces it and it does not come back.
    inspect(mainWindow).start();
    inspect(mainWindow).stop();
    EXPECT_EQ(status->text(), "Automation stopped");
}

} // namespace
