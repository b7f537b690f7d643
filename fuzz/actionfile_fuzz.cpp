// Arbitrary bytes through the .vtl reader. Whatever the input: a failed read leaves the
// table alone; a successful one derives every kind code, holds valid UTF-8, leaves slot
// nbActions as at start-up, and what it read is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "actionfile/actionformat.h"
#include "core/textcodec.h"

using namespace vantorello;

namespace {

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "action file reader: %s\n", what);
        std::abort();
    }
}

ActionTable startTable() {
    ActionTable t;
    t.resetToDefaults();
    t[3].text = "kept unless read";
    t[10].x = 5;
    return t;
}

bool sameFields(const ActionTable& a, const ActionTable& b, std::size_t i) {
    return a[i].x == b[i].x && a[i].y == b[i].y && a[i].active == b[i].active &&
           a[i].kindName() == b[i].kindName() && a[i].text == b[i].text &&
           a[i].interval == b[i].interval && a[i].random == b[i].random &&
           a[i].tremble == b[i].tremble;
}

// As at start-up: all zero, no texts.
bool startupState(const ActionTable& t, std::size_t i) {
    return t[i] == Slot{};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ActionTable start = startTable();
    ActionTable table = start;
    if (!decodeActions(bytes, table)) {
        require(table == start, "a failed read changed the table");
        return 0;
    }
    require(startupState(table, nbActions), "slot nbActions kept or took a value");
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbActions); ++i) {
        if (sameFields(table, start, i) && table[i].kind() == start[i].kind())
            continue; // not read, or read with the values it held
        require(table[i].kind() == kindCode(table[i].kindName()), "kind code not derived");
        require(validUtf8(table[i].kindName()) && validUtf8(table[i].text), "text not UTF-8");
    }

    std::string written;
    require(encodeActions(table, written), "a table just read cannot be written");
    ActionTable reread = start;
    require(decodeActions(written, reread), "a written table cannot be read");
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbActions); ++i) {
        require(sameFields(reread, table, i), "a field changed on its way through the file");
        require(reread[i].kind() == kindCode(reread[i].kindName()), "kind code not derived");
    }
    require(startupState(reread, nbActions), "slot nbActions was written");
    std::string again;
    require(encodeActions(reread, again) && again == written, "writing is not repeatable");
    return 0;
}
