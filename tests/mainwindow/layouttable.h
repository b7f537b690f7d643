// Where each control of the main window is placed.
#pragma once

namespace vantorello::testSupport {

// Holds the intended place of the main window's controls as plain data, one row to a control. A
// row's parent is "client" or the name of an earlier row, so absolute places come from adding up
// the chain: getButton lies 360 + 360 + 3050 = 3770 twips from the client area's left edge.
struct Place {
    const char* name;
    const char* parent;
    // A twip is 1/1440 inch, so at 96 dpi 360 of them make 24 pixels.
    int left, top, width, height;
};

// Twips, relative to the containing frame or the client area.
inline const Place designLayout[] = {
    {"editorFrame", "client", 360, 100, 4215, 3975},
    {"positionFrame", "editorFrame", 360, 360, 3615, 1095},
    {"actionNumber", "positionFrame", 220, 360, 375, 315},
    {"slotScroll", "positionFrame", 650, 360, 255, 255},
    {"activeCheck", "positionFrame", 1200, 360, 255, 315},
    {"xField", "positionFrame", 1800, 360, 495, 315},
    {"yField", "positionFrame", 2400, 360, 495, 315},
    {"getButton", "positionFrame", 3050, 360, 400, 315},
    {"atPointerCheck", "positionFrame", 1800, 700, 1650, 315},
    {"kindFrame", "editorFrame", 360, 1680, 3615, 855},
    {"kindBox", "kindFrame", 240, 360, 1695, 315},
    {"textField", "kindFrame", 2160, 360, 1335, 315},
    {"waitFrame", "editorFrame", 360, 2760, 3615, 855},
    {"intervalField", "waitFrame", 240, 360, 735, 315},
    {"randomCheck", "waitFrame", 1550, 360, 255, 315},
    {"trembleCheck", "waitFrame", 2400, 360, 255, 315},
    {"statusFrame", "client", 360, 4240, 4215, 1050},
    {"pointerLabel", "statusFrame", 240, 360, 1000, 315},
    {"statusLabel", "statusFrame", 1560, 360, 2415, 495},
    {"startButton", "client", 360, 5520, 4215, 975},
};

} // namespace vantorello::testSupport
