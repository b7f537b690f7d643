// A folder of sway configuration files for one test, readable by the compositor's user
// (which differs from the test's under root), removed at the end.
#pragma once

#include <string>

namespace vantorello::waylandTest {

class ConfigFolder {
  public:
    ConfigFolder();
    ~ConfigFolder();
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;

    std::string path(const std::string& relative) const { return m_folder + "/" + relative; }
    // Writes the file, making the folders on its way; its full path.
    std::string write(const std::string& relative, const std::string& text) const;

  private:
    std::string m_folder;
};

} // namespace vantorello::waylandTest
