// F6 on KDE Plasma through its global shortcut service (kglobalaccel), the way Plasma's own
// programs take their keys: the shortcut is registered under the program's name, set
// without being stored (so no later session inherits it), and each press arrives as a
// signal of the program's component. The focused window does not see the key.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vantorello::kde {

class GlobalShortcut : public QObject {
    Q_OBJECT
  public:
    explicit GlobalShortcut(const QDBusConnection& bus);
    ~GlobalShortcut() override;

    // Whether the service is there at all.
    bool available() const;
    // Takes F6; false when the service is missing or another program holds the key.
    bool claim();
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
};

} // namespace vantorello::kde
