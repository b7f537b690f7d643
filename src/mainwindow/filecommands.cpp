/*
 * Wraps saveActions and loadActions in the user's questions and messages, and boils each outcome
 * down to whether it worked.
 */
#include "filecommands.h"

#include "actionfile/actionfile.h"

namespace vantorello {

std::string withReason(const char* message, const std::string& reason) {
    // An empty reason adds no line break either.
    return reason.empty() ? std::string(message) : std::string(message) + "\n" + reason;
}

bool saveWithQuestion(const ActionTable& table, FileMessages& messages, const std::string& name) {
    if (name.empty())
        return false;
    std::string reason;
    // The first try passes false, so a file already there comes back as Exists; only after a Yes
    // does the second try pass true.
    SaveOutcome outcome = saveActions(table, name, false, reason);
    if (outcome == SaveOutcome::Exists) {
        // Only a Yes writes: a box closed any other way (the program ending under it) does not.
        if (!messages.askOverwrite(name))
            return false;
        outcome = saveActions(table, name, true, reason);
    }
    if (outcome == SaveOutcome::Saved)
        return true;
    // A failure of either try ends up here.
    messages.tellSaveFailed(reason);
    return false;
}

bool loadWithMessage(ActionTable& table, FileMessages& messages, const std::string& name) {
    if (name.empty())
        return false;
    std::string reason;
    if (loadActions(table, name, reason) == LoadOutcome::Loaded)
        return true;
    messages.tellLoadFailed(reason);
    return false;
}

} // namespace vantorello
