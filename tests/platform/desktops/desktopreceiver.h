// What the GNOME and KDE tests share: the test's own receiver window covering the whole
// monitor (so its positions are the desktop's), and the real program started on an action
// set as a user starts it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/wayland/childprocess.h"

namespace vantorello::desktoptest {

using waylandTest::ChildProcess;
using waylandTest::patience;

// Started and shown, with the keyboard; nullptr when it never came. Not full screen, it is
// an ordinary window where the compositor places it (a full-screen window that has the
// focus lies above every other on KDE, even those kept above).
std::unique_ptr<ChildProcess> startReceiverWindow(bool fullScreen = true);

// The receiver's line for a typed character ("key U+20AC").
std::string keyLine(char32_t character);
bool endsWith(const std::string& line, const std::string& tail);

// Waits for each of the wanted press and release lines in turn from the line at from on;
// the first that differs or never comes is the failure. from ends after the last.
::testing::AssertionResult
receivedClicks(ChildProcess& receiver, const std::vector<std::string>& wanted, std::size_t& from);
// The same for the characters typed, in order.
::testing::AssertionResult receivedText(ChildProcess& receiver, const std::u32string& text,
                                        std::size_t& from);

// Ends every session the desktop portal's backend (its bus name) has open, as the user
// ending a program's remote control does; how many were closed.
int closePortalSessions(const char* backend);

} // namespace vantorello::desktoptest
