// Where a capture of the next press stands, apart from the grab or sheet that takes the
// presses: armed until a press; after it, held until that button's release, so that the
// window under the pointer sees neither. Asked to end in between, it ends at the release.
#pragma once

#include <cstdint>

namespace vantorello {

class PressCapture {
  public:
    // Armed or waiting for the release.
    bool active() const { return phase_ != Phase::off; }
    bool armed() const { return phase_ == Phase::armed; }

    // Once the grab is taken.
    void arm() {
        phase_ = Phase::armed;
        endrequested_ = false;
    }
    // The press is taken: the capture holds until this button's release.
    void pressed(std::uint32_t button) {
        phase_ = Phase::waitingrelease;
        pressedbutton_ = button;
    }
    // True when this release ends the capture and the grab is to go; a release of the
    // captured press the caller did not end arms the capture for the next press.
    bool released(std::uint32_t button) {
        if (phase_ != Phase::waitingrelease || button != pressedbutton_)
            return false;
        if (endrequested_) {
            stop();
            return true;
        }
        phase_ = Phase::armed;
        return false;
    }
    // True when the capture ends now and the grab is to go; right after a press, it ends
    // at that press's release.
    bool end() {
        if (phase_ == Phase::waitingrelease) {
            endrequested_ = true;
            return false;
        }
        const bool wasarmed = phase_ == Phase::armed;
        stop();
        return wasarmed;
    }

  private:
    void stop() {
        phase_ = Phase::off;
        endrequested_ = false;
    }

    enum class Phase { off, armed, waitingrelease } phase_ = Phase::off;
    std::uint32_t pressedbutton_ = 0;
    bool endrequested_ = false;
};

} // namespace vantorello
