// Saving and loading the whole action table as a .vtl file. What happened is returned, with
// the reason of a failure in words; what to tell the user is for the caller to decide.
#pragma once

#include <string>

#include "core/actiontable.h"

namespace vantorello {

enum class SaveOutcome {
    saved,
    exists, // the file is there and replacing it was not asked for; nothing was written
    failed, // nothing usable was written; a file that was there is as it was
};

enum class LoadOutcome {
    loaded,
    failed, // missing, unreadable, too large or damaged; the table is as it was
};

// The name is UTF-8 on Windows and the file system's bytes elsewhere; an empty name fails
// without a reason. On failure, reason says what went wrong (it may stay empty).
SaveOutcome saveactions(const ActionTable& table, const std::string& name, bool replace,
                        std::string& reason);
LoadOutcome loadactions(ActionTable& table, const std::string& name, std::string& reason);

// The same for a caller that needs no reason.
inline SaveOutcome saveactions(const ActionTable& table, const std::string& name, bool replace) {
    std::string reason;
    return saveactions(table, name, replace, reason);
}
inline LoadOutcome loadactions(ActionTable& table, const std::string& name) {
    std::string reason;
    return loadactions(table, name, reason);
}

} // namespace vantorello
