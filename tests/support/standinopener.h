// A stand-in xdg-open first on PATH for as long as it lives, which writes down how it was
// called: the count of its arguments, then each argument on a line, and ends with the status
// given (3 is what xdg-open says when no browser is there). PATH is put back after.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vantorello::testSupport {

class StandInOpener {
  public:
    explicit StandInOpener(int exitstatus = 0)
        : m_oldPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
        char name[] = "/tmp/vantorello-opener.XXXXXX";
        if (!mkdtemp(name))
            throw std::runtime_error("cannot make a temporary folder");
        m_dir = name;
        m_record = m_dir / "args";
        {
            // Renamed into place when whole, so a reader never sees half of it.
            std::ofstream script(m_dir / "xdg-open");
            script << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
                      "done; } > '"
                   << m_record.string() << ".tmp'\nmv '" << m_record.string() << ".tmp' '"
                   << m_record.string() << "'\nexit " << exitstatus << "\n";
        }
        std::filesystem::permissions(m_dir / "xdg-open", std::filesystem::perms::owner_all);
        const std::string path = m_dir.string() + ":" + m_oldPath;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~StandInOpener() {
        ::setenv("PATH", m_oldPath.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    // The lines it wrote, once it has run; empty when it did not within 3 s. Between looks
    // it calls pause (a caller with windows of its own handles their events there).
    std::vector<std::string> arguments(const std::function<void()>& pause = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!std::filesystem::exists(m_record)) {
            if (std::chrono::steady_clock::now() >= end)
                return {};
            pause();
        }
        std::vector<std::string> lines;
        std::ifstream in(m_record);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

  private:
    std::filesystem::path m_dir;
    std::filesystem::path m_record;
    std::string m_oldPath;
};

} // namespace vantorello::testSupport
