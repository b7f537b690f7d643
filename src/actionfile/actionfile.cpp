/*
 * Joins the encoding of an action table with the file that holds it, and turns what happens,
 * standard exceptions included, into an outcome. Saving encodes the whole table in memory before
 * replaceFile gets the path, so a text that does not fit stops the save early. Loading reads the
 * bytes under maxFileSize first and decodes them after.
 */
#include "actionfile.h"

#include <exception>
#include <filesystem>

#include "actionformat.h"
#include "loadablefile.h"
#include "nativefiles/nativefiles.h"
#include "replacefile.h"

namespace vantorello {

namespace fs = std::filesystem;

SaveOutcome saveActions(const ActionTable& table, const std::string& name, bool replace,
                        std::string& reason) {
    if (name.empty())
        return SaveOutcome::Failed;
    try {
        const fs::path path = nativeFiles::pathOfName(name);
        std::error_code ec;
        // Given an error_code, exists does not throw: a path it cannot check counts as absent and
        // the save goes on.
        if (!replace && fs::exists(path, ec))
            return SaveOutcome::Exists;
        std::string bytes;
        if (encodeActions(table, bytes, reason) && replaceFile(path, bytes, reason))
            return SaveOutcome::Saved;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    return SaveOutcome::Failed;
}

LoadOutcome loadActions(ActionTable& table, const std::string& name, std::string& reason) {
    if (name.empty())
        return LoadOutcome::Failed;
    try {
        std::string bytes;
        if (readLoadable(nativeFiles::pathOfName(name), maxFileSize, bytes, reason) &&
            decodeActions(bytes, table, reason))
            return LoadOutcome::Loaded;
    } catch (const std::exception& e) {
        reason = e.what();
    }
    return LoadOutcome::Failed;
}

} // namespace vantorello
