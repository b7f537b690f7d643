// Arbitrary bytes through the .vtl reader. Whatever the input: a failed read leaves the
// table alone; a successful one derives every kind code, holds valid UTF-8, and what it
// read is written and read back unchanged.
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
    t.acttext[3] = "kept unless read";
    t.actx[10] = 5;
    t.actcode[0] = kindleftclick;
    return t;
}

bool samefields(const ActionTable& a, const ActionTable& b, std::size_t i) {
    return a.actx[i] == b.actx[i] && a.acty[i] == b.acty[i] && a.actactive[i] == b.actactive[i] &&
           a.acttype[i] == b.acttype[i] && a.acttext[i] == b.acttext[i] &&
           a.actinterval[i] == b.actinterval[i] && a.actrandom[i] == b.actrandom[i] &&
           a.acttremble[i] == b.acttremble[i];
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
    for (std::size_t i = 0; i < nbslots; ++i) {
        if (samefields(table, start, i) && table.actcode[i] == start.actcode[i])
            continue; // not read, or read with the values it held
        require(table.actcode[i] == kindcode(table.acttype[i]), "kind code not derived");
        require(validutf8(table.acttype[i]) && validutf8(table.acttext[i]), "text not UTF-8");
    }

    std::string written;
    require(encodeactions(table, written), "a table just read cannot be written");
    ActionTable reread = start;
    require(decodeactions(written, reread), "a written table cannot be read");
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbactions); ++i) {
        require(samefields(reread, table, i), "a field changed on its way through the file");
        require(reread.actcode[i] == kindcode(reread.acttype[i]), "kind code not derived");
    }
    require(samefields(reread, start, nbactions) &&
                reread.actcode[nbactions] == start.actcode[nbactions],
            "slot nbactions was written");
    std::string again;
    require(encodeactions(reread, again) && again == written, "writing is not repeatable");
    return 0;
}
