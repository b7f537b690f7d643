#include "actionfile.h"

#include <filesystem>

#include "actionformat.h"
#include "loadablefile.h"
#include "replacefile.h"

namespace vantorello {

namespace fs = std::filesystem;

namespace {

constexpr const char* overwritequestion = "Overwrite existing file?";
constexpr int overwritecode = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
constexpr const char* savefailed = "Error occurred while trying to close file, please retry.";
constexpr const char* loadfailed = "Error encountered while trying to open file, please retry.";
constexpr const char* loadfailedtitle = "Text Editor";

// Names arrive in UTF-8 on Windows, where a plain std::string would be taken as the ANSI
// page; elsewhere they are the file system's own bytes, which need not be UTF-8 at all.
fs::path pathof(const std::string& name) {
#ifdef _WIN32
    return fs::path(std::u8string(name.begin(), name.end()));
#else
    return fs::path(name);
#endif
}

// The routine's own message, and on a line of its own what went wrong.
std::string withreason(const char* message, const std::string& reason) {
    return reason.empty() ? std::string(message) : std::string(message) + "\n" + reason;
}

} // namespace

bool saveactions(const ActionTable& table, MessageBoxes& boxes, const std::string& name) {
    if (name.empty())
        return false;
    std::string reason;
    try {
        const fs::path path = pathof(name);
        std::error_code ec;
        // Only a Yes writes: a box closed any other way (the program ending under it) does not.
        if (fs::exists(path, ec) && boxes.msgbox(overwritequestion, overwritecode) != IDYES)
            return false;
        std::string bytes;
        if (encodeactions(table, bytes, reason) && replacefile(path, bytes, reason))
            return true;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    boxes.msgbox(withreason(savefailed, reason), MB_ICONEXCLAMATION);
    return false;
}

bool loadactions(ActionTable& table, MessageBoxes& boxes, const std::string& name) {
    if (name.empty())
        return false;
    std::string reason;
    try {
        std::string bytes;
        if (readloadable(pathof(name), maxfilesize, bytes, reason) &&
            decodeactions(bytes, table, reason))
            return true;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    boxes.msgbox(withreason(loadfailed, reason), MB_ICONEXCLAMATION, loadfailedtitle);
    return false;
}

} // namespace vantorello
