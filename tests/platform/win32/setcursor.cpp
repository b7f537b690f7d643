// Moves the pointer through the backend and ends, so that a program outside wine can read
// where the X pointer is.   setcursor X Y
#include <cstdio>
#include <cstdlib>

#include "platform/win32/win32desktop.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: setcursor X Y\n");
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    vantorello::Win32Desktop d;
    vantorello::Point p{-1, -1};
    if (!d.movePointer({x, y}) || !d.pointerPosition(p) || p.x != x || p.y != y) {
        std::fprintf(stderr, "moved to (%d, %d), read back (%d, %d)\n", x, y, p.x, p.y);
        return 1;
    }
    return 0;
}
