/*
 * Turns argv into text arguments, and those into one CommandLine record, in a single walk from
 * left to right. Nothing is printed or started here: help, version, the first unknown option and
 * the first error are left in the record for the caller to act on. The file, the unknown option
 * and the error keep their first value, while a valid later --step or --rounds replaces an earlier
 * one. The raw bytes of the arguments may come along beside the text, so that a file name can
 * reach the file system unchanged.
 */
#include "commandline.h"

#include <QFile>

#include "core/duration.h"
#include "core/setoptions.h"

namespace vantorello {

QStringList programArguments(int argc, char** argv) {
    QStringList out;
    // argv[0] is the program's own name, so the list starts at 1.
    for (int i = 1; i < argc; ++i)
        out.append(QString::fromLocal8Bit(argv[i]));
    return out;
}

std::string fileSystemName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

bool isActionFile(const QString& argument) {
    // "SET.VTL" counts as well as "set.vtl"; a file called "-x.vtl" has to be given as "./-x.vtl".
    return !argument.startsWith(u'-') && !argument.startsWith(u'\\') &&
           argument.endsWith(QStringLiteral(".vtl"), Qt::CaseInsensitive);
}

namespace {

// A whole number of digits alone from low to high.
bool wholeNumber(const QString& text, std::int32_t low, std::int32_t high, std::int32_t& out) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // toLongLong also takes a sign and surrounding blanks, so "+5" and " 5" are refused here. An
    // empty text has already failed the conversion.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            ok = false;
    // Leading zeros count towards the ten characters. The range lies within 32 bits, so the cast
    // below loses nothing; on a refusal out keeps its old value.
    if (!ok || text.size() > 10 || value < low || value > high)
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments, const std::vector<std::string>& bytes) {
    CommandLine c;
    c.argumentText = argumentText(arguments);
    const auto fail = [&c](const QString& why) {
        // A later error never replaces the first one.
        if (c.error.isEmpty())
            c.error = why;
    };
    for (QStringList::size_type i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // An option that takes a value: "--step 10" or "--step=10".
        const auto valued = [&](const char* name, QString& value) {
            const QString option = QString::fromLatin1(name);
            if (a == option) {
                // Moves the loop's own index on, so the value is not read again as an argument.
                // Whatever follows is taken, even another option: "--step --verbose" is a bad
                // step, not two switches. As the last argument the option gets an empty value.
                value = i + 1 < arguments.size() ? arguments[++i] : QString();
                return true;
            }
            if (a.startsWith(option + u'=')) {
                // For "--step=10" the option has 6 characters, so the value starts at position 7:
                // "10". "--stepper" matches neither form and ends up as unknown.
                value = a.mid(option.size() + 1);
                return true;
            }
            return false;
        };
        QString value;
        if (valued("--step", value)) {
            if (!wholeNumber(value, shortestStepMs, longestStepMs, c.stepMs))
                fail(QStringLiteral("--step takes a step length from %1 to %2 milliseconds")
                         .arg(shortestStepMs)
                         .arg(longestStepMs));
        } else if (valued("--rounds", value)) {
            if (!wholeNumber(value, 1, mostRounds, c.stop.rounds))
                fail(QStringLiteral("--rounds takes a number of rounds from 1 to %1")
                         .arg(mostRounds));
        } else if (valued("--for", value)) {
            if (!parseDuration(value.toStdString(), c.stop.seconds))
                fail(QStringLiteral("--for takes a time such as 90s, 10m or 1h30m, up to %1")
                         .arg(QString::fromStdString(durationText(longestDurationSeconds))));
        } else if (valued("--hotkey", value)) {
            std::string problem;
            c.hotkey = KeyCombination::fromText(value.toStdString(), &problem);
            // A key that parses can still be unfit as a hotkey; both kinds of refusal end in the
            // same message.
            if (c.hotkey && problem.empty())
                problem = c.hotkey->unsuitability();
            if (!problem.empty()) {
                c.hotkey.reset();
                fail(QStringLiteral("--hotkey takes a key such as F6 or ctrl+alt+s: ") +
                     QString::fromStdString(problem));
            }
        } else if (a == QStringLiteral("--exit-when-done"))
            c.exitWhenDone = true;
        else if (a == QStringLiteral("--autostart"))
            c.autostart = true;
        else if (a == QStringLiteral("--verbose"))
            c.verbose = true;
        else if (a == QStringLiteral("--help"))
            c.help = true;
        else if (a == QStringLiteral("--version"))
            c.version = true;
        else if (a.startsWith(QStringLiteral("--"))) {
            if (c.unknown.isEmpty())
                c.unknown = a;
        } else if (c.file.isEmpty() && isActionFile(a)) {
            c.file = a; // the first one; a desktop passes a single file
            // The bytes are matched to the text by position, which holds only if both lists have
            // the same length; otherwise the name is encoded from the text.
            c.filename = static_cast<std::size_t>(arguments.size()) == bytes.size()
                             ? bytes[static_cast<std::size_t>(i)]
                             : fileSystemName(a);
        }
        // Anything else was always ignored without a word.
    }
    // Checked after the loop, so the two switches may come in either order.
    if (c.exitWhenDone && !c.autostart)
        fail(QStringLiteral("--exit-when-done needs --autostart"));
    return c;
}

QString usageText() {
    // The limits in this text are typed by hand, not taken from the constants parseCommandLine
    // checks against, so a changed limit must be changed here too.
    return QStringLiteral(
        "Usage: vantorello [--autostart] [--verbose] [--step MS] [--rounds N] [--for TIME]\n"
        "                  [--exit-when-done] [--hotkey KEY] [FILE.vtl]\n"
        "       vantorello --help | --version\n"
        "\n"
        "  FILE.vtl     load this action set once the window is up, as File > Load does\n"
        "  --autostart  start a run once the window is up and FILE (if any) is loaded\n"
        "  --verbose    also write every status line text to standard output, with the\n"
        "               seconds since the run started\n"
        "  --step MS    the run's step, 10 to 1000 milliseconds (else the set's, else\n"
        "               1000): an action or a wait of one counts one step\n"
        "  --rounds N   end the run after N rounds through the active actions\n"
        "  --for TIME   end the run after a time: 90s, 10m, 1h30m\n"
        "               (either replaces the set's own stop condition)\n"
        "  --exit-when-done  with --autostart: end the program with status 0 once the\n"
        "               run has ended by its stop condition\n"
        "  --hotkey KEY the start/stop key for this run: F6, ctrl+alt+s, super+Pause\n"
        "               (else the one chosen in Options, else F6)\n"
        "  --help       print this text and exit\n"
        "  --version    print the version and exit\n"
        "\n"
        "F6, or the key chosen, starts and stops a run from any window.\n");
}

QString versionText() {
    // The literals are joined at compile time, so VANTORELLO_VERSION must itself be a string
    // literal.
    return QStringLiteral("vantorello " VANTORELLO_VERSION "\n");
}

QString argumentText(const QStringList& arguments) {
    return arguments.join(u' ');
}

bool autostartSwitch(const QString& text) {
    // The literal is two characters, a backslash and an "a". A further argument makes the joined
    // text longer, and the switch no longer counts.
    return text.size() == 2 && text.toLower() == QStringLiteral("\\a");
}

} // namespace vantorello
