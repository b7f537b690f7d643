// The command line: [--autostart] [--verbose] [--step MS] [--rounds N] [--for TIME]
// [--exit-when-done] [--hotkey KEY] [FILE.vtl], --help, --version, and the short switch "\a"
// (written in either case) as the only argument.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/stopcondition.h"
#include "platform/keycombination.h"

namespace vantorello {

struct CommandLine {
    // What followed the program name, the arguments joined by single blanks: the "\a" rule
    // reads it whole.
    QString argumentText;
    QString file; // the action set to load once the window is up; empty for none
    // The same name as the file system takes it: the argument's own bytes where they were
    // given, so a name that is not valid in the locale's encoding still opens.
    std::string filename;
    bool autostart = false;
    bool verbose = false;
    bool help = false;
    bool version = false;
    std::int32_t stepMs = 0; // --step; 0 leaves the set's own
    StopCondition stop;      // --rounds and --for; none leaves the set's own
    bool exitWhenDone = false;
    std::optional<KeyCombination> hotkey; // --hotkey, for this run; none keeps the user's own
    QString unknown; // the first option starting with "--" that is none of ours
    QString error;   // the first of our options given a value it cannot take, in words
};

// A command line of the argument text alone.
inline CommandLine textOnly(const QString& argumentText) {
    CommandLine c;
    c.argumentText = argumentText;
    return c;
}

// The arguments after the program name, in the locale's encoding (Windows reads its own
// wide command line instead).
QStringList programArguments(int argc, char** argv);

// bytes: each argument as the system gave it (on POSIX argv's bytes, on Windows UTF-8), or
// none, and the file name is encoded from the text.
CommandLine parseCommandLine(const QStringList& arguments,
                             const std::vector<std::string>& bytes = {});

// The name in the locale's encoding, as the file system takes it.
std::string fileSystemName(const QString& name);

// An argument that names an action set: not an option or a switch, ends in ".vtl".
bool isActionFile(const QString& argument);

QString usageText();
QString versionText();

// What follows the program name: the arguments joined by single blanks.
QString argumentText(const QStringList& arguments);

// Whether the argument text is exactly the switch "\a".
bool autostartSwitch(const QString& text);

} // namespace vantorello
