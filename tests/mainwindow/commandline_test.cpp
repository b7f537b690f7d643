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
using namespace vantorello::testsupport;

namespace {

QStringList args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list)
        out.append(QString::fromUtf8(a));
    return out;
}

TEST(CommandLine, EachArgumentIsTakenForWhatItIs) {
    const struct {
        QStringList arguments;
        const char* file;
        bool autostart, verbose, help, version;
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
        const CommandLine l = parsecommandline(c.arguments);
        const std::string what = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(l.argumenttext, c.arguments.join(u' ')) << what;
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
    QStringList arguments;
    for (const auto& b : bytes)
        arguments.append(QString::fromLocal8Bit(b.c_str()));
    const CommandLine l = parsecommandline(arguments, bytes);
    EXPECT_EQ(l.filename, "caf\xe9.vtl");
    EXPECT_TRUE(l.file.endsWith(QStringLiteral(".vtl")));
    // Without the bytes the name is encoded from the text.
    EXPECT_EQ(parsecommandline(args({"Gr\u00fc\u00dfe.vtl"})).filename, "Gr\u00fc\u00dfe.vtl");
}

TEST(CommandLine, ArgumentsAreJoinedBySingleBlanks) {
    EXPECT_EQ(argumenttext({}), "");
    EXPECT_EQ(argumenttext({"\\a"}), "\\a");
    EXPECT_EQ(argumenttext({"\\a", ""}), "\\a ");
    EXPECT_EQ(argumenttext({"a", "b", "c"}), "a b c");
}

struct StartupFile : WindowTest {
    QTemporaryDir dir;
    std::vector<std::string> boxes;

    QString writeset() {
        ActionTable t;
        t.resettodefaults();
        t[1].x = 123;
        t[1].y = 456;
        t[1].active = checkchecked;
        t[1].setkind("Right Click");
        t[1].interval = 2;
        const QString name = dir.filePath(QStringLiteral("set one.vtl"));
        EXPECT_EQ(saveactions(t, name.toStdString(), true), SaveOutcome::saved);
        return name;
    }

    // Opens the window with this command line; every message box it shows is written down
    // and closed.
    void start(const QStringList& arguments) {
        mainwindow.reset();
        mainwindow = std::make_unique<MainWindow>(
            table, engine, desktop, [] {}, parsecommandline(arguments));
        auto* watch = new QTimer(mainwindow.get());
        QObject::connect(watch, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back((box->windowTitle() + u'|' + box->text()).toStdString());
                box->accept();
            }
        });
        watch->start(10);
        mainwindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainwindow.get()));
        QTest::qWait(300);
    }
};

TEST_F(StartupFile, AFileIsLoadedAndShownAndRunsOnlyWhenAsked) {
    const QString name = writeset();
    start({name});
    EXPECT_EQ(table[1].x, 123);
    EXPECT_EQ(table[1].kind(), 11);
    EXPECT_EQ(find<QLineEdit>("xpos")->text(), "123");
    EXPECT_EQ(find<QLineEdit>("tijdveld")->text(), "2");
    EXPECT_FALSE(mainwindow->running());
    EXPECT_FALSE(mainwindow->autostart());

    start({QStringLiteral("--autostart"), name});
    EXPECT_TRUE(mainwindow->autostart());
    EXPECT_TRUE(mainwindow->running());
    EXPECT_EQ(find<QLabel>("statuslabel")->text(), "Automation started");
    EXPECT_TRUE(waitfor([&] { return find<QLabel>("statuslabel")->text().startsWith("Doing"); }));
    EXPECT_EQ(find<QLabel>("statuslabel")->text(), "Doing action :  1 : Right Click");
    mainwindow->dostop();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StartupFile, AFileThatFailsIsReportedOnceAndStartsNoRun) {
    start({QStringLiteral("--autostart"), dir.filePath(QStringLiteral("missing.vtl"))});
    QTest::qWait(1200); // past the first tick a run would have had
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Text Editor|Error encountered while trying to open file, please retry.\n"
                        "The file does not exist.");
    EXPECT_FALSE(mainwindow->running());
    EXPECT_EQ(find<QLabel>("statuslabel")->text(), "");
    EXPECT_EQ(find<QLineEdit>("xpos")->text(), "0"); // the panel shows slot 1 as it stands
}

using HotKey = WindowTest;

TEST_F(HotKey, IsHeldWhileTheWindowIsUpAndTogglesLikeTheButton) {
    const std::string registered = "claimhotkey " + std::to_string(mainwindow->winId());
    EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), registered), 1);
    EXPECT_TRUE(mainwindow->hotkeyheld());
    EXPECT_EQ(find<QPushButton>("startbutton")->toolTip(),
              "Start or stop the run\nF6 starts and stops from any window");

    desktop.listener->hotkeypressed();
    EXPECT_TRUE(mainwindow->running());
    EXPECT_EQ(find<QPushButton>("startbutton")->text(), "Stop Automatic Movement");
    desktop.listener->hotkeypressed();
    EXPECT_FALSE(mainwindow->running());
    EXPECT_EQ(find<QLabel>("statuslabel")->text(), "Automation stopped");

    desktop.clear();
    mainwindow.reset();
    EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), "releasehotkey"), 1);
}

TEST_F(HotKey, DoesNothingUnderOurDialogsOrWhileGetWaits) {
    // A message box, the about window, the file dialog.
    const std::vector<std::function<void()>> openers = {
        [&] { mainwindow->msgbox("Overwrite existing file?", 292); },
        [&] { find<QAction>("About")->trigger(); },
        [&] { fileitem(*mainwindow, 1)->trigger(); },
    };
    for (std::size_t i = 0; i < openers.size(); ++i) {
        bool tried = false;
        auto* timer = new QTimer(mainwindow.get());
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            if (!QApplication::activeModalWidget())
                return;
            timer->stop();
            desktop.listener->hotkeypressed();
            tried = true;
            EXPECT_FALSE(mainwindow->running()) << "opener " << i;
            QApplication::activeModalWidget()->close();
        });
        timer->start(20);
        openers[i]();
        EXPECT_TRUE(tried) << "opener " << i;
        EXPECT_FALSE(mainwindow->running()) << "opener " << i;
        delete timer;
    }

    QTest::mouseClick(find<QPushButton>("getbutton"), Qt::LeftButton);
    ASSERT_TRUE(mainwindow->capturing());
    desktop.listener->hotkeypressed();
    EXPECT_FALSE(mainwindow->running());
    mainwindow->capturedpress(MouseButton::Left);
    desktop.listener->hotkeypressed();
    EXPECT_TRUE(mainwindow->running());
    mainwindow->dostop();
}

// Where F6 belongs to another program nothing in the window claims it, and the status line
// says so once.
TEST(HotKeyTaken, NeitherTheTipNorTheAboutWindowClaimsF6) {
    ActionTable table;
    testsupport::RecordingDesktop desktop;
    desktop.hotkeyfails = true;
    testsupport::FixedRandom random{{0.5}};
    RunEngine engine{table, desktop, random};
    MainWindow mainwindow(
        table, engine, desktop, [] {}, QString());
    mainwindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainwindow));
    EXPECT_FALSE(mainwindow.hotkeyheld());
    auto* start = child<QPushButton>(mainwindow, "startbutton");
    EXPECT_FALSE(start->toolTip().contains("F6")) << start->toolTip().toStdString();
    auto* status = child<QLabel>(mainwindow, "statuslabel");
    EXPECT_EQ(status->text(), "F6 belongs to another program");

    QString about;
    const auto answer = onnextmodal<HelpWindow>([&](HelpWindow& w) {
        for (QLabel* l : w.findChildren<QLabel*>())
            about += l->text() + u'\n';
        w.close();
    });
    child<QAction>(mainwindow, "About")->trigger();
    EXPECT_FALSE(about.isEmpty());
    EXPECT_FALSE(about.contains("F6")) << about.toStdString();

    // Once: the next text replaces it and it does not come back.
    mainwindow.dorun();
    mainwindow.dostop();
    EXPECT_EQ(status->text(), "Automation stopped");
}

} // namespace
