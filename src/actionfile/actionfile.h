// Saving and loading the whole action table as a .vtl file.
#pragma once

#include <string>

#include "core/actiontable.h"
#include "messagebox.h"

namespace vantorello {

// The name is UTF-8 on Windows and the file system's bytes elsewhere. Both do nothing for
// an empty name, report their own failures through the message boxes
// and return whether the table was written or read.
bool saveactions(const ActionTable& table, MessageBoxes& boxes, const std::string& name);
bool loadactions(ActionTable& table, MessageBoxes& boxes, const std::string& name);

} // namespace vantorello
