#include "actionfile.h"

#include <exception>
#include <filesystem>

#include "actionformat.h"
#include "loadablefile.h"
#include "nativefiles/nativefiles.h"
#include "replacefile.h"

namespace vantorello {

namespace fs = std::filesystem;

SaveOutcome saveactions(const ActionTable& table, const std::string& name, bool replace,
                        std::string& reason) {
    if (name.empty())
        return SaveOutcome::failed;
    try {
        const fs::path path = nativefiles::pathofname(name);
        std::error_code ec;
        if (!replace && fs::exists(path, ec))
            return SaveOutcome::exists;
        std::string bytes;
        if (encodeactions(table, bytes, reason) && replacefile(path, bytes, reason))
            return SaveOutcome::saved;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    return SaveOutcome::failed;
}

LoadOutcome loadactions(ActionTable& table, const std::string& name, std::string& reason) {
    if (name.empty())
        return LoadOutcome::failed;
    try {
        std::string bytes;
        if (readloadable(nativefiles::pathofname(name), maxfilesize, bytes, reason) &&
            decodeactions(bytes, table, reason))
            return LoadOutcome::loaded;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    return LoadOutcome::failed;
}

} // namespace vantorello
