// The lines of a file's bytes. Lines end at LF, with a CR just before it (or before the end
// of the data) dropped, so CR LF files, LF files and a last line without an end all read
// alike.
#pragma once

#include <string_view>

namespace vantorello {

class LineReader {
  public:
    explicit LineReader(std::string_view data) : m_rest(data) {}

    bool next(std::string_view& line) {
        if (m_rest.empty())
            return false;
        ++m_number;
        const std::size_t lf = m_rest.find('\n');
        if (lf == std::string_view::npos) {
            line = m_rest;
            m_rest = {};
        } else {
            line = m_rest.substr(0, lf);
            m_rest.remove_prefix(lf + 1);
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    }

    // The number of the line last read, from 1.
    int number() const { return m_number; }
    // What has not been read yet.
    std::string_view rest() const { return m_rest; }

  private:
    std::string_view m_rest;
    int m_number = 0;
};

} // namespace vantorello
