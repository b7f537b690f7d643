// The main window: the action editor, the start/stop button, the pointer readout, the
// status line and the File, Options and Help menus. The run itself lives in the engine; the
// window shows it through RunView and reports the capture's mouse press through the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QMainWindow>
#include <QString>

#include "actionfile/messagebox.h"
#include "commandline.h"
#include "core/actiontable.h"
#include "core/runengine.h"
#include "platform/desktop.h"
#include "statuslog.h"

class QAction;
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

class Form1 : public QMainWindow, public RunView, public DesktopListener, public MessageBoxes {
  public:
    // seedrandom seeds the run's random source from the clock. The start-up runs here,
    // before the window is first shown; once it is shown the command line's file is loaded
    // and its run started.
    Form1(ActionTable& table, RunEngine& engine, Desktop& desktop, std::function<void()> seedrandom,
          const CommandLine& commandline, QWidget* parent = nullptr);
    // Only the argument text that followed the program name, for its "\a" switch.
    Form1(ActionTable& table, RunEngine& engine, Desktop& desktop, std::function<void()> seedrandom,
          const QString& argumenttext, QWidget* parent = nullptr)
        : Form1(table, engine, desktop, std::move(seedrandom), textonly(argumenttext), parent) {}
    ~Form1() override;

    // RunView
    void zetstatus(const std::string& cs) override;
    void setstartcaption(const std::string& caption) override;
    void setruntimer(std::int32_t intervalms) override;
    void zetgreyonoff(std::int16_t flag) override;
    void displayaction(std::int16_t nb) override;
    std::int16_t selaction() const override { return selaction_; }

    // DesktopListener: the press that ends a Get capture, and F6.
    void capturedpress(MouseButton button) override;
    void hotkeypressed() override;

    // MessageBoxes
    int msgbox(const std::string& text, int code, const std::string& title = {}) override;

    void bewaaraction(std::int16_t nb);
    void initformstuff();

    void dorun() { engine_.dorun(); }
    void dostop() { engine_.dostop(); }
    std::int16_t dostep() { return engine_.dostep(); }

    std::int16_t autostart() const { return autostart_; }
    std::int16_t capturing() const { return capturing_; }
    std::int16_t showing() const { return showing_; }
    std::int16_t running() const { return engine_.state().running; }
    // Whether F6 is ours; known once the window has been shown.
    bool hotkeyheld() const { return hotkeyheld_; }

    // What File→Exit does; the program quits the application, tests watch it.
    void setexithandler(std::function<void()> handler) { exithandler_ = std::move(handler); }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildcontrols();
    void buildmenus();
    void connectsignals();
    void formload(const QString& argumenttext);
    void aftershow();
    // What File→Load does with the chosen name; false when nothing was read.
    bool loadfile(const QString& name);

    void writetextlayout();
    void selectionchange();
    void getbuttonclick();
    void pointerreadout();
    void ontopclick();
    void notontopclick();
    void mnuFileItemclick(int index);
    void possibilitiesclick();

    ActionTable& table_;
    RunEngine& engine_;
    Desktop& desktop_;
    std::function<void()> seedrandom_;
    std::function<void()> exithandler_;

    std::int16_t autostart_ = 0;
    std::int16_t capturing_ = 0;
    std::int16_t selaction_ = 0;
    std::int16_t showing_ = 0;
    bool shownonce_ = false;
    bool hotkeyheld_ = false;
    QString startfile_;
    StatusLog statuslog_;

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* actionnumber = nullptr;
    QScrollBar* VScroll1 = nullptr;
    StateCheckBox* activecheck = nullptr;
    QLineEdit* xpos = nullptr;
    QLineEdit* ypos = nullptr;
    QPushButton* getbutton = nullptr;
    QComboBox* possibilities = nullptr;
    QLineEdit* tekstveld = nullptr;
    QLineEdit* tijdveld = nullptr;
    StateCheckBox* randomcheck = nullptr;
    StateCheckBox* tremblecheck = nullptr;
    QLabel* curpos = nullptr;
    QLabel* statuslabel = nullptr;
    QPushButton* startbutton = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QSocketNotifier* desktopevents_ = nullptr;

    QMenu* mnuFile = nullptr;
    QMenu* OptionMenu = nullptr;
    QMenu* Help = nullptr;
    QAction* ontop = nullptr;
    QAction* notontop = nullptr;
    QAction* Help2 = nullptr;
    QAction* About = nullptr;
};

} // namespace vantorello
