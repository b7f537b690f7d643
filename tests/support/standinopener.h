// A stand-in xdg-open first on PATH for as long as it lives, which writes down how it was
// called: the count of its arguments, then each argument on a line. PATH is put back after.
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

namespace vantorello::testsupport {

class StandInOpener {
  public:
    StandInOpener() : oldpath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        char name[] = "/tmp/vantorello-opener.XXXXXX";
        if (!mkdtemp(name))
            throw std::runtime_error("cannot make a temporary folder");
        dir_ = name;
        record_ = dir_ / "args";
        {
            // Renamed into place when whole, so a reader never sees half of it.
            std::ofstream script(dir_ / "xdg-open");
            script << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
                      "done; } > '"
                   << record_.string() << ".tmp'\nmv '" << record_.string() << ".tmp' '"
                   << record_.string() << "'\n";
        }
        std::filesystem::permissions(dir_ / "xdg-open", std::filesystem::perms::owner_all);
        const std::string path = dir_.string() + ":" + oldpath_;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~StandInOpener() {
        ::setenv("PATH", oldpath_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    // The lines it wrote, once it has run; empty when it did not within 3 s. Between looks
    // it calls pause (a caller with windows of its own handles their events there).
    std::vector<std::string> arguments(const std::function<void()>& pause = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!std::filesystem::exists(record_)) {
            if (std::chrono::steady_clock::now() >= end)
                return {};
            pause();
        }
        std::vector<std::string> lines;
        std::ifstream in(record_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

  private:
    std::filesystem::path dir_;
    std::filesystem::path record_;
    std::string oldpath_;
};

} // namespace vantorello::testsupport
