// Input of the test's own on the private headless GNOME, through mutter's own remote desktop
// interface (which any program on the session bus may use there): how the tests answer the
// desktop's question as a user would, by clicking in it.
#pragma once

#include <QDBusConnection>
#include <QString>

namespace vantorello::desktoptest {

class MutterInput {
  public:
    MutterInput();
    ~MutterInput();
    MutterInput(const MutterInput&) = delete;
    MutterInput& operator=(const MutterInput&) = delete;

    bool ok() const { return m_ok; }
    void move(int x, int y);
    // Moves there, then presses and releases the left button.
    void click(int x, int y);
    // Presses and releases the left button where the pointer is.
    void clickHere();

  private:
    QDBusConnection m_bus;
    QString m_session;
    QString m_stream;
    bool m_ok = false;
};

} // namespace vantorello::desktoptest
