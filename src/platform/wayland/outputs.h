// The compositor's outputs as its global space lays them out (logical pixels), and the box
// around them all, which is what a virtual pointer's absolute position is measured in.
#pragma once

#include <cstdint>
#include <vector>

namespace vantorello::wayland {

struct Area {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool contains(std::int32_t px, std::int32_t py) const {
        return px >= x && py >= y && px - x < width && py - y < height;
    }
};

// The smallest box around every area that has a size; an empty one when none has.
Area boundingBox(const std::vector<Area>& areas);

} // namespace vantorello::wayland
