// Arbitrary bytes as a .vtl file, through the whole load: written to a file and read as
// File > Load reads it. Whatever the input: a failed load leaves the table alone and says
// why; a successful one fills every slot from the file alone (the same bytes over another
// table give the same slots, none of them left as it was), derives every kind code, holds
// valid UTF-8, leaves slot nbActions as at start-up, and what it read, the extra section
// included, is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "actionfile/actionfile.h"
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
    t.options.stepMs = 20;
    t.options.keptLines = {"kept unless read"};
    return t;
}

// Another table, differing from the first in every field of every slot.
ActionTable otherTable() {
    ActionTable t;
    for (std::size_t i = 0; i < nbSlots; ++i) {
        const auto n = static_cast<std::int32_t>(i);
        t[i].x = -1000 - n;
        t[i].y = -2000 - n;
        t[i].active = 9;
        t[i].setKind("not a kind");
        t[i].text = "held before";
        t[i].interval = -3000 - n;
        t[i].random = 7;
        t[i].tremble = 8;
    }
    return t;
}

// The input as a file of its own, removed again once the input is done (the fuzzer may end
// the process without running destructors of statics).
class InputFile {
  public:
    explicit InputFile(std::string_view bytes)
        : m_name((std::filesystem::temp_directory_path() /
                  ("vantorello-fuzz-" + std::to_string(std::random_device{}()) + ".vtl"))
                     .string()) {
        std::ofstream out(m_name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        require(static_cast<bool>(out), "the input cannot be written to a file");
    }
    ~InputFile() {
        std::error_code ignored;
        std::filesystem::remove(m_name, ignored);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& name() const { return m_name; }

  private:
    std::string m_name;
};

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
    const InputFile file(bytes);
    const ActionTable start = startTable();
    ActionTable table = start;
    std::string reason;
    const bool loaded = loadActions(table, file.name(), reason) == LoadOutcome::Loaded;
    // Beyond the largest action set a file is refused unread; below it the file layer adds
    // nothing to what the reader decides.
    ActionTable decoded = start;
    const bool read = decodeActions(bytes, decoded);
    require(size > maxFileSize ? !loaded : read == loaded, "the load and the reader disagree");
    if (!loaded) {
        require(table == start, "a failed load changed the table");
        require(!reason.empty(), "a failed load gave no reason");
        return 0;
    }
    require(decoded == table, "the load and the reader read different tables");
    require(startupState(table, nbActions), "slot nbActions kept or took a value");

    // Every slot comes from the file: over another table the same bytes give the same slots.
    ActionTable over = otherTable();
    require(loadActions(over, file.name()) == LoadOutcome::Loaded, "a second load failed");
    for (std::size_t i = 0; i < static_cast<std::size_t>(nbActions); ++i) {
        require(sameFields(over, table, i), "a slot kept what the table held before");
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
    require(reread.options == table.options, "the extra section changed on its way");
    std::string again;
    require(encodeActions(reread, again) && again == written, "writing is not repeatable");
    return 0;
}
