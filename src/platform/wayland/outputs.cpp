/*
 * Finds the box by keeping four running edges in 64 bits, since x + width can exceed 32 bits.
 */
#include "outputs.h"

#include <algorithm>

namespace vantorello::wayland {

Area boundingBox(const std::vector<Area>& areas) {
    bool any = false;
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    for (const Area& a : areas) {
        if (a.width <= 0 || a.height <= 0)
            continue;
        const std::int64_t r = std::int64_t{a.x} + a.width, b = std::int64_t{a.y} + a.height;
        // The first area with a size sets the edges. Starting from zero would stretch the box to
        // the origin, so a lone output at x 1920 would get left 0.
        if (!any) {
            left = a.x, top = a.y, right = r, bottom = b;
            any = true;
            continue;
        }
        left = std::min<std::int64_t>(left, a.x);
        top = std::min<std::int64_t>(top, a.y);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
    if (!any)
        return {};
    // Only the extents can outgrow 32 bits, and they are capped.
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
            static_cast<std::int32_t>(std::min<std::int64_t>(right - left, INT32_MAX)),
            static_cast<std::int32_t>(std::min<std::int64_t>(bottom - top, INT32_MAX))};
}

} // namespace vantorello::wayland
