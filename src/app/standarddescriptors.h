// Standard input, output and error that the program was started without. Left closed, the
// next descriptor opened (the X connection, say) would take the number, and whatever is
// meant for standard output would be written into it.
#pragma once

namespace vantorello {

struct StandardDescriptors {
    bool outputClosed = false; // --help and --version then fail instead of writing nowhere
};

// Opens each of descriptors 0, 1 and 2 that is closed on the null device, and tells whether
// standard output was. Call it first, before anything opens a file, a socket or a display.
StandardDescriptors openClosedStandardDescriptors();

} // namespace vantorello
