// Real files for the tests: a private folder that is removed afterwards, whole-file reads
// and writes, and the checked-in fixtures.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The name as the file routines take it: UTF-8.
inline std::string nameOf(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

class TempFolder {
  public:
    TempFolder() {
        std::random_device rd;
        for (;;) {
            m_path = fs::temp_directory_path() / ("vantorello-" + std::to_string(rd()));
            if (fs::create_directory(m_path))
                break;
        }
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return m_path; }
    fs::path operator/(const std::string& utf8) const {
        return m_path / fs::path(std::u8string(utf8.begin(), utf8.end()));
    }
    // The file names in the folder, sorted, to catch left-over temporary files.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(m_path))
            out.push_back(nameOf(e.path().filename()));
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    fs::path m_path;
};

inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline fs::path fixture(const std::string& name) {
    return fs::path(VANTORELLO_FIXTURES) / name;
}
