// While a run is going, the keys that reach the program's own windows do nothing there: a
// text the run types into them cannot press a button, open a menu or change a field. The
// mouse still works, and so does the global start/stop key, which never passes through here.
#pragma once

#include <functional>

#include <QObject>

namespace vantorello {

class KeysDuringRun : public QObject {
  public:
    // Watches every event of the application; running tells whether a run is going.
    KeysDuringRun(std::function<bool()> running, QObject* parent);
    ~KeysDuringRun() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<bool()> m_running;
};

} // namespace vantorello
