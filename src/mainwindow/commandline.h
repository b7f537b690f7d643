// The command line: [--autostart] [--verbose] [FILE.vtl], --help, --version, and the older
// switch "\a" (written in either case) as the only argument.
#pragma once

#include <QString>
#include <QStringList>

namespace vantorello {

struct CommandLine {
    // What followed the program name, the arguments joined by single blanks: the "\a" rule
    // reads it whole.
    QString argumenttext;
    QString file; // the action set to load once the window is up; empty for none
    bool autostart = false;
    bool verbose = false;
    bool help = false;
    bool version = false;
    QString unknown; // the first option starting with "--" that is none of ours
};

// A command line of the argument text alone.
inline CommandLine textonly(const QString& argumenttext) {
    CommandLine c;
    c.argumenttext = argumenttext;
    return c;
}

// The arguments after the program name, in the locale's encoding (Windows reads its own
// wide command line instead).
QStringList programarguments(int argc, char** argv);

CommandLine parsecommandline(const QStringList& arguments);

// An argument that names an action set: not an option or a switch, ends in ".vtl".
bool isactionfile(const QString& argument);

QString usagetext();
QString versiontext();

// What follows the program name: the arguments joined by single blanks.
QString argumenttext(const QStringList& arguments);

// Whether the argument text is exactly the switch "\a".
bool autostartswitch(const QString& text);

} // namespace vantorello
