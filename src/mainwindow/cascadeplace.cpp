#include "cascadeplace.h"

#include <QDir>
#include <QLockFile>

namespace vantorello {

namespace {

constexpr int places = 16;

// A file name part from any text: letters and digits kept, the rest as their code.
QString filePart(const QString& text) {
    QString part;
    for (const QChar c : text)
        part += c.isLetterOrNumber() && c.unicode() < 128 ? QString(c)
                                                          : QString::number(c.unicode(), 16);
    return part;
}

} // namespace

QString CascadePlace::currentDisplay() {
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY", "SESSIONNAME"})
        if (const QString value = qEnvironmentVariable(name); !value.isEmpty())
            return QString::fromLatin1(name) + u'=' + value;
    return QStringLiteral("desktop");
}

CascadePlace::CascadePlace(const QString& display) {
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    const QString stem = QDir::temp().filePath(
        QStringLiteral("vantorello-%1-%2-place").arg(filePart(user), filePart(display)));
    for (int i = 0; i < places; ++i) {
        auto lock =
            std::make_unique<QLockFile>(stem + QString::number(i) + QStringLiteral(".lock"));
        // Held for the program's whole life; a copy that died leaves a lock that its process
        // number shows to be stale.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_index = i;
            return;
        }
    }
    // Every place is taken: open at the last one rather than over the first.
    m_index = places - 1;
}

CascadePlace::~CascadePlace() = default;

} // namespace vantorello
