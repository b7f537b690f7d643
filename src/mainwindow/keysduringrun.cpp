/*
 * Installs itself as a filter on the application object, so key, shortcut and input-method events
 * arrive here before their target, and swallows them while the callback, asked afresh for each
 * one, says a run is going.
 */
#include "keysduringrun.h"

#include <QCoreApplication>
#include <QEvent>

namespace vantorello {

KeysDuringRun::KeysDuringRun(std::function<bool()> running, QObject* parent)
    : QObject(parent), m_running(std::move(running)) {
    QCoreApplication::instance()->installEventFilter(this);
}

KeysDuringRun::~KeysDuringRun() {
    // The application object may already be gone when this filter is destroyed.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool KeysDuringRun::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
        if (m_running()) {
            // An accepted override keeps the key from being tried as a shortcut or mnemonic.
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantorello
