// The capture of the next press anywhere: a transparent sheet over each output on the
// compositor's overlay layer. The press and its release reach the sheet, not the window
// under it; once the sheet is gone, clicks pass as before.
#pragma once

#include <memory>
#include <vector>

#include "outputs.h"

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_shm;
struct wl_surface;
struct zwlr_layer_shell_v1;

namespace vantorello::wayland {

class CaptureOverlay {
  public:
    struct Screen {
        wl_output* output = nullptr;
        Area area;
    };

    CaptureOverlay();
    ~CaptureOverlay();
    CaptureOverlay(const CaptureOverlay&) = delete;
    CaptureOverlay& operator=(const CaptureOverlay&) = delete;

    // Covers every screen and waits until the compositor shows the sheets; false when none
    // could be shown.
    bool show(wl_display* display, wl_compositor* compositor, wl_shm* shm,
              zwlr_layer_shell_v1* shell, const std::vector<Screen>& screens);
    void hide();

    // The output area under this surface when it is one of the sheets, else nullptr.
    const Area* areaOf(const wl_surface* surface) const;

    struct Sheet;

  private:
    std::vector<std::unique_ptr<Sheet>> m_sheets;
};

} // namespace vantorello::wayland
