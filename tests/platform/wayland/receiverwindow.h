// The test's own receiver window on the private headless sway: started, and floated at a
// place of the test's choosing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "childprocess.h"
#include "swaytree.h"

namespace vantorello::waylandTest {

// Starts the receiver with these arguments (its title first) and waits until it is ready and
// sway shows its window, which it returns in window; nullptr when either never came.
std::unique_ptr<ChildProcess> startReceiver(const std::vector<std::string>& arguments,
                                            SwayWindow& window);

// Floats the process's window at that place and size, and waits until sway shows it there.
bool floatWindow(long long pid, int x, int y, int width, int height);

} // namespace vantorello::waylandTest
