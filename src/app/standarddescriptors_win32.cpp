#include "app/standarddescriptors.h"

namespace vantorello {

// A windowed program finds its console, or none, by its own rules.
StandardDescriptors openClosedStandardDescriptors() {
    return {};
}

} // namespace vantorello
