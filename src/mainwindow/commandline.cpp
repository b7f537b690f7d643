#include "commandline.h"

#include <QFile>

namespace vantorello {

QStringList programArguments(int argc, char** argv) {
    QStringList out;
    for (int i = 1; i < argc; ++i)
        out.append(QString::fromLocal8Bit(argv[i]));
    return out;
}

std::string fileSystemName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

bool isActionFile(const QString& argument) {
    return !argument.startsWith(u'-') && !argument.startsWith(u'\\') &&
           argument.endsWith(QStringLiteral(".vtl"), Qt::CaseInsensitive);
}

CommandLine parseCommandLine(const QStringList& arguments, const std::vector<std::string>& bytes) {
    CommandLine c;
    c.argumentText = argumentText(arguments);
    for (QStringList::size_type i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QStringLiteral("--autostart"))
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
            c.filename = static_cast<std::size_t>(arguments.size()) == bytes.size()
                             ? bytes[static_cast<std::size_t>(i)]
                             : fileSystemName(a);
        }
        // Anything else was always ignored without a word.
    }
    return c;
}

QString usageText() {
    return QStringLiteral(
        "Usage: vantorello [--autostart] [--verbose] [FILE.vtl]\n"
        "       vantorello --help | --version\n"
        "\n"
        "  FILE.vtl     load this action set once the window is up, as File > Load does\n"
        "  --autostart  start a run once the window is up and FILE (if any) is loaded\n"
        "  --verbose    also write every status line text to standard output, with the\n"
        "               seconds since the run started\n"
        "  --help       print this text and exit\n"
        "  --version    print the version and exit\n"
        "\n"
        "F6 starts and stops a run from any window.\n");
}

QString versionText() {
    return QStringLiteral("vantorello " VANTORELLO_VERSION "\n");
}

QString argumentText(const QStringList& arguments) {
    return arguments.join(u' ');
}

bool autostartSwitch(const QString& text) {
    return text.size() == 2 && text.toLower() == QStringLiteral("\\a");
}

} // namespace vantorello
