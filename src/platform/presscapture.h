// Where a capture of the next press stands, apart from the grab or sheet that takes the
// presses: armed until a press; after it, held until that button's release, so that the
// window under the pointer sees neither. Asked to end in between, it ends at the release.
#pragma once

#include <cstdint>

namespace vantorello {

class PressCapture {
  public:
    // Armed or waiting for the release.
    bool active() const { return m_phase != Phase::Off; }
    bool armed() const { return m_phase == Phase::Armed; }

    // Once the grab is taken.
    void arm() {
        m_phase = Phase::Armed;
        m_endRequested = false;
    }
    // The press is taken: the capture holds until this button's release.
    void pressed(std::uint32_t button) {
        m_phase = Phase::WaitingRelease;
        m_pressedButton = button;
    }
    // True when this release ends the capture and the grab is to go; a release of the
    // captured press the caller did not end arms the capture for the next press.
    bool released(std::uint32_t button) {
        if (m_phase != Phase::WaitingRelease || button != m_pressedButton)
            return false;
        if (m_endRequested) {
            stop();
            return true;
        }
        m_phase = Phase::Armed;
        return false;
    }
    // True when the capture ends now and the grab is to go; right after a press, it ends
    // at that press's release.
    bool end() {
        if (m_phase == Phase::WaitingRelease) {
            m_endRequested = true;
            return false;
        }
        const bool wasArmed = m_phase == Phase::Armed;
        stop();
        return wasArmed;
    }

  private:
    void stop() {
        m_phase = Phase::Off;
        m_endRequested = false;
    }

    enum class Phase { Off, Armed, WaitingRelease } m_phase = Phase::Off;
    std::uint32_t m_pressedButton = 0;
    bool m_endRequested = false;
};

} // namespace vantorello
