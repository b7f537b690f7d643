// The start/stop key on KDE Plasma through its global shortcut service (kglobalaccel), the way
// Plasma's own programs take their keys: the shortcut is registered under the program's name, set
// without being stored (so no later session inherits it), and each press arrives as a
// signal of the program's component. The focused window does not see the key.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/keycombination.h"

namespace vantorello::kde {

class GlobalShortcut : public QObject {
    Q_OBJECT
  public:
    explicit GlobalShortcut(const QDBusConnection& bus);
    ~GlobalShortcut() override;

    // Whether the service is there at all.
    bool available() const;
    // Takes the key in place of the one held; false when the service is missing or another
    // program holds the key, and then the one held before stays.
    bool claim(const KeyCombination& key);
    void release();
    bool claimed() const { return m_claimed; }

  signals:
    void pressed();

  private slots:
    void onPressed(const QString& component, const QString& action, qlonglong timestamp);

  private:
    QDBusConnection m_bus;
    QStringList m_actionId;
    QString m_componentPath;
    bool m_claimed = false;
    int m_keyCode = 0; // the key held, in Qt's code

    // Asks for the key; whether the service gave it.
    bool setKey(int code);
};

} // namespace vantorello::kde
