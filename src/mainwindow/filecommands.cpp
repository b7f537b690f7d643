#include "filecommands.h"

#include "actionfile/actionfile.h"

namespace vantorello {

namespace {

constexpr const char* overwritequestion = "Overwrite existing file?";
constexpr int overwritecode = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
constexpr const char* savefailed = "Error occurred while trying to close file, please retry.";
constexpr const char* loadfailed = "Error encountered while trying to open file, please retry.";
// Not the program's name: this box has always been titled so, and users know it by that.
constexpr const char* loadfailedtitle = "Text Editor";

// The message, and on a line of its own what went wrong.
std::string withreason(const char* message, const std::string& reason) {
    return reason.empty() ? std::string(message) : std::string(message) + "\n" + reason;
}

} // namespace

bool savewithquestion(const ActionTable& table, MessageBoxes& boxes, const std::string& name) {
    if (name.empty())
        return false;
    std::string reason;
    SaveOutcome outcome = saveactions(table, name, false, reason);
    if (outcome == SaveOutcome::exists) {
        // Only a Yes writes: a box closed any other way (the program ending under it) does not.
        if (boxes.msgbox(overwritequestion, overwritecode) != IDYES)
            return false;
        outcome = saveactions(table, name, true, reason);
    }
    if (outcome == SaveOutcome::saved)
        return true;
    boxes.msgbox(withreason(savefailed, reason), MB_ICONEXCLAMATION);
    return false;
}

bool loadwithmessage(ActionTable& table, MessageBoxes& boxes, const std::string& name) {
    if (name.empty())
        return false;
    std::string reason;
    if (loadactions(table, name, reason) == LoadOutcome::loaded)
        return true;
    boxes.msgbox(withreason(loadfailed, reason), MB_ICONEXCLAMATION, loadfailedtitle);
    return false;
}

} // namespace vantorello
