// Where each control of the main window is placed.
#pragma once

namespace vantorello::testsupport {

struct Place {
    const char* name;
    const char* parent;
    int left, top, width, height;
};

// Twips, relative to the containing frame or the client area.
inline const Place designlayout[] = {
    {"Frame1", "client", 360, 100, 4215, 3735},
    {"Frame3", "Frame1", 360, 360, 3615, 855},
    {"actionnumber", "Frame3", 220, 360, 375, 315},
    {"VScroll1", "Frame3", 650, 360, 255, 255},
    {"activecheck", "Frame3", 1200, 360, 255, 315},
    {"xpos", "Frame3", 1800, 360, 495, 315},
    {"ypos", "Frame3", 2400, 360, 495, 315},
    {"getbutton", "Frame3", 3050, 360, 400, 315},
    {"Frame4", "Frame1", 360, 1440, 3615, 855},
    {"possibilities", "Frame4", 240, 360, 1695, 315},
    {"tekstveld", "Frame4", 2160, 360, 1335, 315},
    {"Frame5", "Frame1", 360, 2520, 3615, 855},
    {"tijdveld", "Frame5", 240, 360, 735, 315},
    {"randomcheck", "Frame5", 1550, 360, 255, 315},
    {"tremblecheck", "Frame5", 2400, 360, 255, 315},
    {"Frame2", "client", 360, 4000, 4215, 1050},
    {"curpos", "Frame2", 240, 360, 1000, 315},
    {"statuslabel", "Frame2", 1560, 360, 2415, 495},
    {"startbutton", "client", 360, 5280, 4215, 975},
};

} // namespace vantorello::testsupport
