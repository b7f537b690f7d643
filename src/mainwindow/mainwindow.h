// The main window: the action editor, the start/stop button, the pointer readout, the
// status line and the File, Options and Help menus. The run itself lives in the engine; the
// window shows it through RunView and reports the capture's mouse press through the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QMainWindow>
#include <QString>

#include "commandline.h"
#include "core/actiontable.h"
#include "core/runengine.h"
#include "filecommands.h"
#include "platform/desktop.h"
#include "statuslog.h"

class QAction;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QSocketNotifier;
class QTimer;

namespace vantorello {

class StateCheckBox;

class MainWindow : public QMainWindow, public RunView, public DesktopListener, public MessageBoxes {
  public:
    // seedrandom seeds the run's random source from the clock. The start-up runs here,
    // before the window is first shown; once it is shown the command line's file is loaded
    // and its run started.
    MainWindow(ActionTable& table, RunEngine& engine, Desktop& desktop,
               std::function<void()> seedrandom, const CommandLine& commandline,
               QWidget* parent = nullptr);
    // Only the argument text that followed the program name, for its "\a" switch.
    MainWindow(ActionTable& table, RunEngine& engine, Desktop& desktop,
               std::function<void()> seedrandom, const QString& argumenttext,
               QWidget* parent = nullptr)
        : MainWindow(table, engine, desktop, std::move(seedrandom), textonly(argumenttext),
                     parent) {}
    ~MainWindow() override;

    // RunView
    void setstatus(const std::string& cs) override;
    void setstartcaption(const std::string& caption) override;
    void setruntimer(std::int32_t intervalms) override;
    void seteditingenabled(bool enabled) override;
    void showslot(std::int16_t nb) override;
    std::int16_t selectedslot() const override { return selectedslot_; }
    // The next character comes once the events that are waiting have been handled.
    bool continuetext() override;

    // DesktopListener: the press that ends a Get capture, and F6.
    void capturedpress(MouseButton button) override;
    void hotkeypressed() override;

    // MessageBoxes
    int msgbox(const std::string& text, int code, const std::string& title = {}) override;

    void storeslot(std::int16_t nb);
    void fillcontrols();

    void dorun() { engine_.dorun(); }
    void dostop() { engine_.dostop(); }
    void dostep() { engine_.dostep(); }

    bool autostart() const { return autostart_; }
    // Get waits for the press that sets the position.
    bool capturing() const { return capturing_; }
    // The panel is being filled from the table; nothing is written back meanwhile.
    bool filling() const { return filling_; }
    bool running() const { return engine_.running(); }
    // Whether F6 is ours; known once the window has been shown.
    bool hotkeyheld() const { return hotkeyheld_; }

    // Opens at the index-th place of a cascade, so a later copy of the program does not
    // cover the first; 0 is the window's own place.
    void cascade(int index);

    // What File→Exit does; the program quits the application, tests watch it.
    void setexithandler(std::function<void()> handler) { exithandler_ = std::move(handler); }

  protected:
    void showEvent(QShowEvent* event) override;
    // The close box ends a run, a text half typed included.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildcontrols();
    void buildmenus();
    void connectsignals();
    // Tells each control the widest texts it will show and fits them all; once, after the
    // start-up has filled the controls.
    void fitcontrols();
    void prepare(const QString& argumenttext);
    void aftershow();
    // What File→Load does with the chosen name; false when nothing was read.
    bool loadfile(const std::string& name);

    void showtextfield();
    void slotchanged();
    void selectscrolledslot();
    void getbuttonclick();
    // Get waits no more; the button is back.
    void endget();
    // The start button and F6.
    void startorstop();
    void pointerreadout();
    void ontopclick();
    void notontopclick();
    void filemenuclick(int index);
    void kindpicked();

    ActionTable& table_;
    RunEngine& engine_;
    Desktop& desktop_;
    std::function<void()> seedrandom_;
    std::function<void()> exithandler_;

    bool autostart_ = false;
    bool capturing_ = false;
    std::int16_t selectedslot_ = 0;
    bool filling_ = false;
    bool shownonce_ = false;
    bool hotkeyheld_ = false;
    bool readoutlive_ = true;
    std::string startfile_; // as the file system takes it
    StatusLog statuslog_;

    // The controls and their objectNames, which the window tests and the layout check find
    // them by (where the two differ):
    //   editorframe    Frame1      kindbox        possibilities   runtimer      Timer1
    //   positionframe  Frame3      textfield      tekstveld       pointertimer  Timer2
    //   kindframe      Frame4      intervalfield  tijdveld        filemenu      mnuFile
    //   waitframe      Frame5      pointerlabel   curpos          optionsmenu   OptionMenu
    //   statusframe    Frame2      ontopitem      ontop           helpmenu      Help
    //   slotscroll     VScroll1    notontopitem   notontop        helpitem      Help2
    //   the window     Form1       aboutitem      About           File items    mnuFileItem
    QGroupBox* editorframe = nullptr;
    QGroupBox* positionframe = nullptr;
    QGroupBox* kindframe = nullptr;
    QGroupBox* waitframe = nullptr;
    QGroupBox* statusframe = nullptr;
    QLabel* actionnumber = nullptr;
    QScrollBar* slotscroll = nullptr;
    StateCheckBox* activecheck = nullptr;
    QLineEdit* xpos = nullptr;
    QLineEdit* ypos = nullptr;
    QPushButton* getbutton = nullptr;
    QComboBox* kindbox = nullptr;
    QLineEdit* textfield = nullptr;
    QLineEdit* intervalfield = nullptr;
    StateCheckBox* randomcheck = nullptr;
    StateCheckBox* tremblecheck = nullptr;
    QLabel* pointerlabel = nullptr;
    QLabel* statuslabel = nullptr;
    QPushButton* startbutton = nullptr;
    QTimer* runtimer = nullptr;
    QTimer* pointertimer = nullptr;
    QSocketNotifier* desktopevents_ = nullptr;

    QMenu* filemenu = nullptr;
    QMenu* optionsmenu = nullptr;
    QMenu* helpmenu = nullptr;
    QAction* ontopitem = nullptr;
    QAction* notontopitem = nullptr;
    QAction* helpitem = nullptr;
    QAction* aboutitem = nullptr;
};

} // namespace vantorello
