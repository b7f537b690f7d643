/*
 * Writes action files for the benchmarks and provides a temporary folder to hold them. The writer
 * fills a default table slot by slot and saves it with message boxes that answer themselves, so
 * nothing waits for a person. What the boxes say is collected and becomes part of the exception
 * when a save fails.
 */
#include "actionset.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "actionfile/actionfile.h"
#include "core/actiontable.h"

namespace vantorello::bench {

namespace {
class Answers : public MessageBoxes {
  public:
    std::string shown;
    int msgbox(const std::string& text, int code, const std::string&) override {
        shown += text;
        return (code & MB_YESNO) ? IDYES : IDOK;
    }
};
} // namespace

Scratch::Scratch() {
    // An array, because mkdtemp writes the folder's real name over the X's.
    char name[] = "/tmp/vantorello-bench.XXXXXX";
    if (!mkdtemp(name))
        throw std::runtime_error("cannot make a temporary folder");
    folder_ = name;
}

Scratch::~Scratch() {
    std::error_code ec;
    // With an error code given, a failed removal is ignored instead of throwing out of the
    // destructor.
    std::filesystem::remove_all(folder_, ec);
}

void writeactionset(const std::string& file, const std::vector<BenchAction>& actions) {
    ActionTable table;
    table.resettodefaults();
    for (const auto& a : actions) {
        const auto n = static_cast<std::size_t>(a.slot);
        table.actactive[n] = checkchecked;
        table.acttype[n] = a.kind;
        table.actcode[n] = kindcode(a.kind);
        table.actx[n] = a.x;
        table.acty[n] = a.y;
        table.actinterval[n] = a.interval;
        table.acttext[n] = a.text;
    }
    Answers boxes;
    if (!saveactions(table, boxes, file))
        throw std::runtime_error("cannot save " + file + ": " + boxes.shown);
}

} // namespace vantorello::bench
