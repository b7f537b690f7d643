// The main window: the action editor, the start/stop button, the pointer readout, the
// status line and the File, Options and Help menus. The run itself lives in the engine; the
// window shows it through RunView and reports the capture's mouse press through the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QElapsedTimer>

#include <QMainWindow>
#include <QString>

#include "commandline.h"
#include "core/actiontable.h"
#include "core/runengine.h"
#include "filecommands.h"
#include "messageboxes.h"
#include "platform/desktop.h"
#include "statuslog.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QShortcut;
class QSocketNotifier;
class QTimer;

namespace vantorello {

class ClickRecording;
class StateCheckBox;
class TrayIcon;

class MainWindow : public QMainWindow {
  public:
    // seedRandom seeds the run's random source from the clock. The start-up runs here,
    // before the window is first shown; once it is shown the command line's file is loaded
    // and its run started.
    MainWindow(ActionTable& table, RunEngine& engine, Desktop& desktop,
               std::function<void()> seedRandom, const CommandLine& commandLine,
               QWidget* parent = nullptr);
    // Only the argument text that followed the program name, for its "\a" switch.
    MainWindow(ActionTable& table, RunEngine& engine, Desktop& desktop,
               std::function<void()> seedRandom, const QString& argumentText,
               QWidget* parent = nullptr)
        : MainWindow(table, engine, desktop, std::move(seedRandom), textOnly(argumentText),
                     parent) {}
    ~MainWindow() override;

    // Opens at the index-th place of a cascade, so a later copy of the program does not
    // cover the first; 0 is the window's own place.
    void cascade(int index);

    // The status line, which start-up also uses for its notice about the desktop.
    void setStatus(const std::string& text);
    // Whether the start/stop key is ours; known once the window has been shown.
    bool hotkeyHeld() const { return m_hotkeyHeld; }
    // The start/stop key as texts name it: "F6", "Ctrl+Alt+S".
    std::string startStopKeyName() const;

    // What File→Exit does; the program quits the application, tests watch it.
    void setExitHandler(std::function<void()> handler) { m_exitHandler = std::move(handler); }

  protected:
    void showEvent(QShowEvent* event) override;
    // The close box ends a run, a text half typed included.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Minimised, with "Minimise to tray" on, the window goes to the tray.
    void changeEvent(QEvent* event) override;

  private:
    // The window as the run sees it, as the desktop reports to it, and as the file commands
    // ask and tell through it: each a small face of its own.
    class RunDisplay : public RunView {
      public:
        explicit RunDisplay(MainWindow& window) : m_window(window) {}
        void setStatus(const std::string& text) override { m_window.setStatus(text); }
        void setStartCaption(const std::string& caption) override {
            m_window.setStartCaption(caption);
        }
        void setRunTimer(std::int32_t intervalMs) override { m_window.setRunTimer(intervalMs); }
        void setEditingEnabled(bool enabled) override { m_window.setEditingEnabled(enabled); }
        void showSlot(std::int16_t nb) override { m_window.showSlot(nb); }
        std::int16_t selectedSlot() const override { return m_window.m_selectedSlot; }
        bool continueText() override { return m_window.continueText(); }
        void runFinished() override { m_window.runFinished(); }

      private:
        MainWindow& m_window;
    };
    class DesktopReports : public DesktopListener {
      public:
        explicit DesktopReports(MainWindow& window) : m_window(window) {}
        void capturedPress(MouseButton button) override { m_window.capturedPress(button); }
        void hotkeyPressed() override { m_window.hotkeyPressed(); }
        void hotkeyGiven(const std::string& keyName) override { m_window.hotkeyGiven(keyName); }
        void desktopNotice(const std::string& text) override { m_window.setStatus(text); }
        void inputEnded(const std::string& why) override { m_window.inputEnded(why); }

      private:
        MainWindow& m_window;
    };
    friend class MainWindowInspector; // the window tests' view of the state below

    void setStartCaption(const std::string& caption);
    // 0 stops the run timer, any other value starts it at that period.
    void setRunTimer(std::int32_t intervalMs);
    // Off during a run: the editor, the File and Help menus are greyed.
    void setEditingEnabled(bool enabled);
    void showSlot(std::int16_t nb);
    // The next character comes once the events that are waiting have been handled.
    bool continueText();
    // With --exit-when-done, the program ends.
    void runFinished();
    // The press that ends a Get capture, and the start/stop key.
    void capturedPress(MouseButton button);
    void hotkeyPressed();
    // The desktop took back the leave to send input: a run stops, saying why.
    void inputEnded(const std::string& why);

    void storeSlot(std::int16_t nb);
    void fillControls();
    bool running() const { return m_engine.running(); }

    void buildControls();
    void buildMenus();
    void connectSignals();
    // Tells each control the widest texts it will show and fits them all; once, after the
    // start-up has filled the controls.
    void fitControls();
    void prepare(const QString& argumentText);
    void afterShow();
    // Moves the window back inside the free area where its real frame leaves it.
    void keepOnScreen();
    // What File→Load does with the chosen name; false when nothing was read.
    bool loadFile(const std::string& name);

    void showTextField();
    // Get is for a position; an action at the pointer has none to pick.
    void showGetButton();
    void slotChanged();
    void selectScrolledSlot();
    void getButtonClick();
    // Get waits no more; the button is back.
    void endGet();
    // Esc or the start/stop key while Get waits: no position taken, nothing changed.
    void cancelGet();
    // The start button and the start/stop key.
    void startOrStop();
    void pointerReadout();
    void onTopClick();
    void notOnTopClick();
    void loadChosenFile();
    void saveToChosenFile();
    void kindPicked();
    // The tray icon and Options → "Minimise to tray".
    void buildTrayItem();
    void setUpTray();
    void showOrHideWindow();
    // The Options menu's step length and stop condition, and the command line's own.
    void buildRunOptionItems();
    void stepLengthClick();
    void stopConditionClick();
    void applyCommandLineRunOptions();
    // File → Recent and Options → "Open the last set at start".
    void buildRecentItems(QAction* before);
    void fillRecentMenu();
    bool openRecent(const QString& path);
    void rememberSet(const std::string& name);
    void openLastSetAtStart();
    // Options → "Record clicks…": the following presses fill the actions, until Esc.
    void buildRecordItem();
    void startRecording();
    void recordedPress(MouseButton button);
    void endRecording();
    // Options → "Start/stop key…", the key's claim when the window shows, its texts.
    void buildStartStopKeyItem();
    void claimStartStopKey();
    void showStartStopKey();
    // The desktop bound the key itself (at the first run) and named it so.
    void hotkeyGiven(const std::string& keyName);
    void startStopKeyClick();

    ActionTable& m_table;
    RunEngine& m_engine;
    Desktop& m_desktop;
    std::function<void()> m_seedRandom;
    std::function<void()> m_exitHandler;

    bool m_autostart = false;
    bool m_capturing = false;
    std::int16_t m_selectedSlot = 0;
    bool m_filling = false;
    bool m_shownOnce = false;
    int m_cascadeIndex = 0;
    bool m_hotkeyHeld = false;
    bool m_readoutLive = true;
    std::string m_startFile; // as the file system takes it
    // What the command line sets for the run, over the set's own options.
    std::int32_t m_commandLineStepMs = 0;
    StopCondition m_commandLineStop;
    bool m_exitWhenDone = false;
    StatusLog m_statusLog;
    KeyCombination m_startStopKey; // the one held, or wanted where another program holds it
    std::string m_desktopKeyName;  // where the desktop bound the key itself, its name for it
    RunDisplay m_runDisplay{*this};
    DesktopReports m_desktopReports{*this};
    WindowFileMessages m_fileMessages{this};

    // The controls; each one's objectName is its name here without the m_.
    QGroupBox* m_editorFrame = nullptr;
    QGroupBox* m_positionFrame = nullptr;
    QGroupBox* m_kindFrame = nullptr;
    QGroupBox* m_waitFrame = nullptr;
    QGroupBox* m_statusFrame = nullptr;
    QLabel* m_actionNumber = nullptr;
    QScrollBar* m_slotScroll = nullptr;
    StateCheckBox* m_activeCheck = nullptr;
    QLineEdit* m_xField = nullptr;
    QLineEdit* m_yField = nullptr;
    QPushButton* m_getButton = nullptr;
    QComboBox* m_kindBox = nullptr;
    QLineEdit* m_textField = nullptr;
    QLineEdit* m_intervalField = nullptr;
    StateCheckBox* m_randomCheck = nullptr;
    StateCheckBox* m_trembleCheck = nullptr;
    QCheckBox* m_atPointerCheck = nullptr;
    QLabel* m_pointerLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QPushButton* m_startButton = nullptr;
    QTimer* m_runTimer = nullptr;
    QTimer* m_pointerTimer = nullptr;
    QShortcut* m_cancelGet = nullptr;
    QSocketNotifier* m_desktopEvents = nullptr;
    TrayIcon* m_tray = nullptr;                  // only where the desktop has a tray
    std::unique_ptr<ClickRecording> m_recording; // while clicks are recorded
    QElapsedTimer m_recordingClock;
    QShortcut* m_endRecordingKey = nullptr;

    QMenu* m_fileMenu = nullptr;
    QAction* m_loadItem = nullptr;
    QAction* m_saveItem = nullptr;
    QAction* m_exitItem = nullptr;
    QMenu* m_optionsMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_onTopItem = nullptr;
    QAction* m_notOnTopItem = nullptr;
    QAction* m_minimiseToTrayItem = nullptr;
    QAction* m_stepLengthItem = nullptr;
    QAction* m_stopConditionItem = nullptr;
    QMenu* m_recentMenu = nullptr;
    QAction* m_openLastItem = nullptr;
    QAction* m_recordClicksItem = nullptr;
    QAction* m_startStopKeyItem = nullptr;
    QAction* m_helpItem = nullptr;
    QAction* m_aboutItem = nullptr;
};

} // namespace vantorello
