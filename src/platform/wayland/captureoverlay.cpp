#include "captureoverlay.h"

#include <unistd.h>

#include <wayland-client.h>

#include "layershell.h"
#include "sharedfile.h"

namespace vantorello::wayland {

struct CaptureOverlay::Sheet {
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    wl_buffer* buffer = nullptr;
    wl_shm* shm = nullptr;
    Area area;
    bool configured = false;
    bool closed = false;

    ~Sheet() {
        if (buffer)
            wl_buffer_destroy(buffer);
        if (layer)
            zwlr_layer_surface_v1_destroy(layer);
        if (surface)
            wl_surface_destroy(surface);
    }

    // Fully transparent pixels of the size the compositor gave.
    bool fill(std::uint32_t width, std::uint32_t height) {
        if (width == 0 || height == 0 || width > 32768 || height > 32768)
            return false;
        const std::size_t stride = std::size_t{width} * 4, size = stride * height;
        const int fd = sharedFile(size);
        if (fd < 0)
            return false;
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
        close(fd);
        if (buffer)
            wl_buffer_destroy(buffer);
        buffer = wl_shm_pool_create_buffer(
            pool, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
            static_cast<std::int32_t>(stride), WL_SHM_FORMAT_ARGB8888);
        wl_shm_pool_destroy(pool);
        wl_surface_attach(surface, buffer, 0, 0);
        wl_surface_damage(surface, 0, 0, static_cast<std::int32_t>(width),
                          static_cast<std::int32_t>(height));
        wl_surface_commit(surface);
        return true;
    }
};

namespace {

void configured(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
                std::uint32_t height) {
    auto* sheet = static_cast<CaptureOverlay::Sheet*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    if (width == 0)
        width = static_cast<std::uint32_t>(sheet->area.width);
    if (height == 0)
        height = static_cast<std::uint32_t>(sheet->area.height);
    sheet->configured = sheet->fill(width, height);
}

void closed(void* data, zwlr_layer_surface_v1*) {
    static_cast<CaptureOverlay::Sheet*>(data)->closed = true;
}

const zwlr_layer_surface_v1_listener sheetEvents = {configured, closed};

} // namespace

CaptureOverlay::CaptureOverlay() = default;

CaptureOverlay::~CaptureOverlay() {
    hide();
}

bool CaptureOverlay::show(wl_display* display, wl_compositor* compositor, wl_shm* shm,
                          zwlr_layer_shell_v1* shell, const std::vector<Screen>& screens) {
    hide();
    if (!compositor || !shm || !shell)
        return false;
    for (const Screen& screen : screens) {
        auto sheet = std::make_unique<Sheet>();
        sheet->shm = shm;
        sheet->area = screen.area;
        sheet->surface = wl_compositor_create_surface(compositor);
        sheet->layer = zwlr_layer_shell_v1_get_layer_surface(shell, sheet->surface, screen.output,
                                                             ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
                                                             "vantorello-capture");
        zwlr_layer_surface_v1_add_listener(sheet->layer, &sheetEvents, sheet.get());
        zwlr_layer_surface_v1_set_anchor(sheet->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                           ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                           ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                           ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_size(sheet->layer, 0, 0);
        // Over panels too, and the keyboard stays where it was.
        zwlr_layer_surface_v1_set_exclusive_zone(sheet->layer, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(sheet->layer, 0);
        wl_surface_commit(sheet->surface);
        m_sheets.push_back(std::move(sheet));
    }
    // The first answers the configure, the second makes sure the filled sheets are shown.
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
        hide();
        return false;
    }
    std::erase_if(m_sheets,
                  [](const std::unique_ptr<Sheet>& s) { return !s->configured || s->closed; });
    return !m_sheets.empty();
}

void CaptureOverlay::hide() {
    m_sheets.clear();
}

const Area* CaptureOverlay::areaOf(const wl_surface* surface) const {
    for (const auto& sheet : m_sheets)
        if (sheet->surface == surface)
            return &sheet->area;
    return nullptr;
}

} // namespace vantorello::wayland
