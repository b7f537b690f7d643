#include "keepabove.h"

#include <QDBusMessage>
#include <QTemporaryFile>
#include <QTextStream>

namespace vantorello::kde {

namespace {

const QString kwinService = QStringLiteral("org.kde.KWin");
const QString scriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
const QString pluginName = QStringLiteral("vantorello-keep-above");

QDBusMessage scriptingCall(const QString& path, const QString& interface, const QString& method) {
    return QDBusMessage::createMethodCall(kwinService, path, interface, method);
}

} // namespace

bool setKeepAbove(const QDBusConnection& bus, qint64 processId, bool above) {
    QTemporaryFile script;
    if (!script.open())
        return false;
    {
        QTextStream out(&script);
        // Plasma 6 calls the list windowList, 5 clientList.
        out << "(workspace.windowList ? workspace.windowList() : workspace.clientList())"
            << ".forEach(function (window) {\n"
            << "    if (window.pid === " << processId << ")\n"
            << "        window.keepAbove = " << (above ? "true" : "false") << ";\n"
            << "});\n";
    }
    script.flush();

    // One of ours may still be loaded from a call that failed half-way.
    QDBusMessage unload = scriptingCall(QStringLiteral("/Scripting"), scriptingInterface,
                                        QStringLiteral("unloadScript"));
    unload << pluginName;
    bus.call(unload, QDBus::Block, 5000);

    QDBusMessage load = scriptingCall(QStringLiteral("/Scripting"), scriptingInterface,
                                      QStringLiteral("loadScript"));
    load << script.fileName() << pluginName;
    const QDBusMessage loaded = bus.call(load, QDBus::Block, 5000);
    if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().isEmpty())
        return false;
    const int id = loaded.arguments().constFirst().toInt();
    if (id < 0)
        return false;
    // The script's object: /Scripting/ScriptN on Plasma 6, /N on Plasma 5. Its run answers
    // once the script has run.
    bool ran = false;
    for (const QString& path :
         {QStringLiteral("/Scripting/Script%1").arg(id), QStringLiteral("/%1").arg(id)}) {
        QDBusMessage run =
            scriptingCall(path, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"));
        if (bus.call(run, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage) {
            ran = true;
            break;
        }
    }
    bus.call(unload, QDBus::Block, 5000);
    return ran;
}

} // namespace vantorello::kde
