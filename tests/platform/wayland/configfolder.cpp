#include "configfolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace vantorello::waylandTest {

namespace fs = std::filesystem;

namespace {

constexpr auto readableByAll = fs::perms::owner_all | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec;

} // namespace

ConfigFolder::ConfigFolder() {
    char name[] = "/tmp/vantorello-swayconfig.XXXXXX";
    if (!mkdtemp(name))
        throw std::runtime_error("cannot make a temporary folder");
    m_folder = name;
    fs::permissions(m_folder, readableByAll);
}

ConfigFolder::~ConfigFolder() {
    std::error_code ec;
    fs::remove_all(m_folder, ec);
}

std::string ConfigFolder::write(const std::string& relative, const std::string& text) const {
    const fs::path file = path(relative);
    std::vector<fs::path> missing;
    for (fs::path folder = file.parent_path(); folder.string().size() > m_folder.size();
         folder = folder.parent_path())
        missing.push_back(folder);
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder)
        if (fs::create_directory(*folder))
            fs::permissions(*folder, readableByAll);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    return file.string();
}

} // namespace vantorello::waylandTest
