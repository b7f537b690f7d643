// Saving and loading the whole action table as a .vtl file. What happened is returned, with
// the reason of a failure in words; what to tell the user is for the caller to decide.
#pragma once

#include <string>

#include "core/actiontable.h"

namespace vantorello {

enum class SaveOutcome {
    Saved,
    Exists, // the file is there and replacing it was not asked for; nothing was written
    Failed, // nothing usable was written; a file that was there is as it was
};

enum class LoadOutcome {
    Loaded,
    Failed, // missing, unreadable, too large or damaged; the table is as it was
};

// The name is UTF-8 on Windows and the file system's bytes elsewhere; an empty name fails
// without a reason. On failure, reason says what went wrong (it may stay empty).
SaveOutcome saveActions(const ActionTable& table, const std::string& name, bool replace,
                        std::string& reason);
LoadOutcome loadActions(ActionTable& table, const std::string& name, std::string& reason);

// The same for a caller that needs no reason.
inline SaveOutcome saveActions(const ActionTable& table, const std::string& name, bool replace) {
    std::string reason;
    return saveActions(table, name, replace, reason);
}
inline LoadOutcome loadActions(ActionTable& table, const std::string& name) {
    std::string reason;
    return loadActions(table, name, reason);
}

} // namespace vantorello
