// Where this copy of the program opens its window among the copies already running on the
// same display: the lowest place none of them holds, as window managers cascade new windows.
// The place is held, through a lock file, while the object lives, and freed when the process
// ends however it ends.
#pragma once

#include <memory>

#include <QString>

class QLockFile;

namespace vantorello {

class CascadePlace {
  public:
    // display names the screen the windows share (an X display, a Wayland socket, a session).
    explicit CascadePlace(const QString& display = currentDisplay());
    ~CascadePlace();
    CascadePlace(const CascadePlace&) = delete;
    CascadePlace& operator=(const CascadePlace&) = delete;

    // 0 for the first copy, 1 for the next, ...
    int index() const { return m_index; }

    static QString currentDisplay();

  private:
    std::unique_ptr<QLockFile> m_lock;
    int m_index = 0;
};

} // namespace vantorello
