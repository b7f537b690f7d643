// What the window tests read of the main window's state and call of its run, beside what
// they see of its controls.
#pragma once

#include "mainwindow/mainwindow.h"

namespace vantorello {

class MainWindowInspector {
  public:
    explicit MainWindowInspector(MainWindow& window) : m_window(window) {}

    bool autostart() const { return m_window.m_autostart; }
    // Get waits for the press that sets the position.
    bool capturing() const { return m_window.m_capturing; }
    // The panel is being filled from the table; nothing is written back meanwhile.
    bool filling() const { return m_window.m_filling; }
    bool running() const { return m_window.running(); }
    std::int16_t selectedSlot() const { return m_window.m_selectedSlot; }
    // The tray icon; none where the desktop has no tray.
    TrayIcon* tray() const { return m_window.m_tray; }

    void showSlot(std::int16_t nb) { m_window.showSlot(nb); }
    void storeSlot(std::int16_t nb) { m_window.storeSlot(nb); }
    void capturedPress(MouseButton button) { m_window.capturedPress(button); }
    void start() { m_window.m_engine.start(); }
    void stop() { m_window.m_engine.stop(); }
    void tick() { m_window.m_engine.tick(); }

  private:
    MainWindow& m_window;
};

inline MainWindowInspector inspect(MainWindow& window) {
    return MainWindowInspector(window);
}

} // namespace vantorello
