#include "filecommands.h"

#include "actionfile/actionfile.h"

namespace vantorello {

namespace {

constexpr const char* overwriteQuestion = "Overwrite existing file?";
constexpr int overwriteCode = mbYesno | mbIconquestion | mbDefbuttoN2;
constexpr const char* saveFailed = "Error occurred while trying to close file, please retry.";
constexpr const char* loadFailed = "Error encountered while trying to open file, please retry.";
// Not the program's name: this box has always been titled so, and users know it by that.
constexpr const char* loadFailedTitle = "Text Editor";

// The message, and on a line of its own what went wrong.
std::string withReason(const char* message, const std::string& reason) {
    return reason.empty() ? std::string(message) : std::string(message) + "\n" + reason;
}

} // namespace

bool saveWithQuestion(const ActionTable& table, MessageBoxes& boxes, const std::string& name) {
    if (name.empty())
        return false;
    std::string reason;
    SaveOutcome outcome = saveActions(table, name, false, reason);
    if (outcome == SaveOutcome::Exists) {
        // Only a Yes writes: a box closed any other way (the program ending under it) does not.
        if (boxes.messageBox(overwriteQuestion, overwriteCode) != idyes)
            return false;
        outcome = saveActions(table, name, true, reason);
    }
    if (outcome == SaveOutcome::Saved)
        return true;
    boxes.messageBox(withReason(saveFailed, reason), mbIconexclamation);
    return false;
}

bool loadWithMessage(ActionTable& table, MessageBoxes& boxes, const std::string& name) {
    if (name.empty())
        return false;
    std::string reason;
    if (loadActions(table, name, reason) == LoadOutcome::Loaded)
        return true;
    boxes.messageBox(withReason(loadFailed, reason), mbIconexclamation, loadFailedTitle);
    return false;
}

} // namespace vantorello
