#include "actionsets.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "actionfile/actionfile.h"
#include "core/actiontable.h"

namespace vantorello::testsupport {

Scratch::Scratch() {
    char name[] = "/tmp/vantorello-set.XXXXXX";
    if (!mkdtemp(name))
        throw std::runtime_error("cannot make a temporary folder");
    folder_ = name;
}

Scratch::~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void writeactionset(const std::string& file, const std::vector<SetAction>& actions) {
    ActionTable table;
    table.resettodefaults();
    for (const auto& a : actions) {
        const auto n = static_cast<std::size_t>(a.slot);
        table[n].active = checkchecked;
        table[n].setkind(a.kind);
        table[n].x = a.x;
        table[n].y = a.y;
        table[n].interval = a.interval;
        table[n].text = a.text;
    }
    if (saveactions(table, file, true) != SaveOutcome::saved)
        throw std::runtime_error("cannot save " + file);
}

} // namespace vantorello::testsupport
