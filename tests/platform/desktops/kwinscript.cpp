#include "kwinscript.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QTemporaryFile>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace vantorello::desktoptest {

namespace {

const QString kwin = QStringLiteral("org.kde.KWin");

// The window list and stacking order on Plasma 5 (a property of each window) and 6 (a list).
const char* const windowList =
    "var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
    "var stack = workspace.stackingOrder;\n";

QDBusMessage kwinCall(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(kwin, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

// Runs the script; its lines printed with the marker's prefix are the answer.
std::optional<std::vector<std::string>> runScript(const std::string& body) {
    static int queries = 0;
    const std::string marker = "vantorello-test-" + std::to_string(++queries);
    QTemporaryFile file;
    if (!file.open())
        return std::nullopt;
    const std::string source = std::string(windowList) + "var marker = \"" + marker + "\";\n" +
                               body + "print(marker + \" end\");\n";
    file.write(source.data(), static_cast<qint64>(source.size()));
    file.flush();
    const QString plugin = QString::fromStdString(marker);
    const QDBusMessage loaded =
        kwinCall(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
                 QStringLiteral("loadScript"), {file.fileName(), plugin});
    if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().isEmpty())
        return std::nullopt;
    const int id = loaded.arguments().constFirst().toInt();
    bool ran = false;
    for (const QString& path :
         {QStringLiteral("/Scripting/Script%1").arg(id), QStringLiteral("/%1").arg(id)})
        if (kwinCall(path, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run")).type() ==
            QDBusMessage::ReplyMessage) {
            ran = true;
            break;
        }
    kwinCall(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
             QStringLiteral("unloadScript"), {plugin});
    const char* log = std::getenv("VANTORELLO_COMPOSITOR_LOG");
    if (!ran || !log)
        return std::nullopt;
    // KWin prints "js: " and the text.
    const std::string prefix = "js: " + marker + " ";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ifstream in(log);
        std::vector<std::string> lines;
        std::string line;
        bool ended = false;
        while (std::getline(in, line)) {
            if (line.rfind(prefix, 0) != 0)
                continue;
            const std::string rest = line.substr(prefix.size());
            if (rest == "end")
                ended = true;
            else
                lines.push_back(rest);
        }
        if (ended)
            return lines;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<KWinWindow>> kwinWindows() {
    const auto lines =
        runScript("windows.forEach(function (w) {\n"
                  "    var g = w.frameGeometry;\n"
                  "    print(marker + \" \" + w.pid + \" \" + (w.keepAbove ? 1 : 0) + \" \" +\n"
                  "          (stack ? stack.indexOf(w) : w.stackingOrder) + \" \" + g.x + \" \" + "
                  "g.y + \" \" + g.width + \" \" +\n"
                  "          g.height + \" \" + (w.active ? 1 : 0));\n"
                  "});\n");
    if (!lines)
        return std::nullopt;
    std::vector<KWinWindow> windows;
    for (const std::string& line : *lines) {
        std::istringstream in(line);
        KWinWindow window;
        int above = 0, active = 0;
        if (in >> window.pid >> above >> window.stackPosition >> window.x >> window.y >>
            window.width >> window.height >> active) {
            window.keepAbove = above != 0;
            window.active = active != 0;
            windows.push_back(window);
        }
    }
    return windows;
}

std::optional<KWinWindow> kwinWindowOf(long pid) {
    const auto windows = kwinWindows();
    if (!windows)
        return std::nullopt;
    for (const KWinWindow& window : *windows)
        if (window.pid == pid)
            return window;
    return std::nullopt;
}

bool activateWindowOf(long pid) {
    const auto lines = runScript("windows.forEach(function (w) {\n"
                                 "    if (w.pid === " +
                                 std::to_string(pid) +
                                 ") {\n"
                                 "        if ('activeWindow' in workspace)\n"
                                 "            workspace.activeWindow = w;\n"
                                 "        else\n"
                                 "            workspace.activeClient = w;\n"
                                 "        print(marker + \" done\");\n"
                                 "    }\n"
                                 "});\n");
    return lines && !lines->empty();
}

} // namespace vantorello::desktoptest
