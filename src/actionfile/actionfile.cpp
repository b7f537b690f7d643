#include "actionfile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "actionformat.h"
#include "replacefile.h"

namespace vantorello {

namespace fs = std::filesystem;

namespace {

constexpr const char* overwritequestion = "Overwrite existing file?";
constexpr int overwritecode = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
constexpr const char* savefailed = "Error occurred while trying to close file, please retry.";
constexpr const char* loadfailed = "Error encountered while trying to open file, please retry.";
constexpr const char* loadfailedtitle = "Text Editor";

// Names arrive in UTF-8; on Windows a plain std::string would be taken as the ANSI page.
fs::path pathof(const std::string& name) {
    return fs::path(std::u8string(name.begin(), name.end()));
}

bool readwhole(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

bool saveactions(const ActionTable& table, MessageBoxes& boxes, const std::string& name) {
    if (name.empty())
        return false;
    try {
        const fs::path path = pathof(name);
        std::error_code ec;
        if (fs::exists(path, ec) && boxes.msgbox(overwritequestion, overwritecode) == IDNO)
            return false;
        std::string bytes;
        if (encodeactions(table, bytes) && replacefile(path, bytes))
            return true;
    } catch (...) {
        // Reported below like any other failure.
    }
    boxes.msgbox(savefailed, MB_ICONEXCLAMATION);
    return false;
}

bool loadactions(ActionTable& table, MessageBoxes& boxes, const std::string& name) {
    if (name.empty())
        return false;
    try {
        std::string bytes;
        if (readwhole(pathof(name), bytes) && decodeactions(bytes, table))
            return true;
    } catch (...) {
        // Reported below like any other failure.
    }
    boxes.msgbox(loadfailed, MB_ICONEXCLAMATION, loadfailedtitle);
    return false;
}

} // namespace vantorello
