/*
 * Gives tests a temporary folder that lives as long as its Scratch object, and writes action files
 * through saveActions; a failure of either is thrown as an exception.
 */
#include "actionsets.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "actionfile/actionfile.h"
#include "core/actiontable.h"

namespace vantorello::testSupport {

Scratch::Scratch() {
    // A writable array, since mkdtemp replaces the X's in place.
    char name[] = "/tmp/vantorello-set.XXXXXX";
    if (!mkdtemp(name))
        throw std::runtime_error("cannot make a temporary folder");
    m_folder = name;
}

Scratch::~Scratch() {
    // With an error code, remove_all does not throw on a failed removal, which would end the
    // program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
}

void writeActionSet(const std::string& file, const std::vector<SetAction>& actions) {
    ActionTable table;
    table.resetToDefaults();
    for (const auto& a : actions) {
        const auto n = static_cast<std::size_t>(a.slot);
        table[n].active = checkChecked;
        table[n].setKind(a.kind);
        table[n].x = a.x;
        table[n].y = a.y;
        table[n].interval = a.interval;
        table[n].text = a.text;
    }
    if (saveActions(table, file, true) != SaveOutcome::Saved)
        throw std::runtime_error("cannot save " + file);
}

} // namespace vantorello::testSupport
