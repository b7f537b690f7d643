// Arbitrary bytes through the .vtl reader. Whatever the input: a failed read leaves the
// table alone; a successful one derives every kind code, holds valid UTF-8, leaves slot
// nbactions as at start-up, and what it read is written and read back unchanged.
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

ActionTable starttable() {
    ActionTable t;
    t.resettodefaults();
    t[3].text = "kept unless read";
    t[10].x = 5;
    return t;
}

bool samefields(const ActionTable& a, const ActionTable& b, std::size_t i) {
    return a[i].x == b[i].x && a[i].y == b[i].y && a[i].active == b[i].active &&
           a[i].kindname() == b[i].kindname() && a[i].text == b[i].text &&
           a[i].interval == b[i].interval && a[i].random == b[i].random &&
           a[i].tremble == b[i].tremble;
}

// As at start-up: all zero, no texts.
bool startupstate(const ActionTable& t, std::size_t i) {
    return t[i] == Slot{};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ActionTable start = starttable();
    ActionTable table = start;
    if (!decodeactions(bytes, table)) {
        require(table == start, "a failed read changed the table");
        return 0;
    }
    require(startupstate(table, nbactions), "slot nbactions kept or took a value");
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbactions); ++i) {
        if (samefields(table, start, i) && table[i].kind() == start[i].kind())
            continue; // not read, or read with the values it held
        require(table[i].kind() == kindcode(table[i].kindname()), "kind code not derived");
        require(validutf8(table[i].kindname()) && validutf8(table[i].text), "text not UTF-8");
    }

    std::string written;
    require(encodeactions(table, written), "a table just read cannot be written");
    ActionTable reread = start;
    require(decodeactions(written, reread), "a written table cannot be read");
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbactions); ++i) {
        require(samefields(reread, table, i), "a field changed on its way through the file");
        require(reread[i].kind() == kindcode(reread[i].kindname()), "kind code not derived");
    }
    require(startupstate(reread, nbactions), "slot nbactions was written");
    std::string again;
    require(encodeactions(reread, again) && again == written, "writing is not repeatable");
    return 0;
}
