#include "trayicon.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "core/runengine.h"

namespace vantorello {

namespace {

// The program's picture (the tile, the pointer, the clock of the wait), drawn here so that
// no image plugin is needed; a run shows a green play mark where the clock is.
QPixmap trayPicture(bool running) {
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(0x3b, 0x7d, 0xd8));
    tile.setColorAt(1, QColor(0x1f, 0x4e, 0x9c));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(3, 3, 58, 58), 11, 11);

    QPainterPath pointer;
    pointer.moveTo(9, 8);
    for (const QPointF& corner : {QPointF(9, 41), QPointF(16.5, 34), QPointF(22, 46),
                                  QPointF(27.5, 43.5), QPointF(22, 32), QPointF(31.5, 32)})
        pointer.lineTo(corner);
    pointer.closeSubpath();
    painter.setPen(QPen(QColor(0x10, 0x28, 0x4f), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(pointer);

    const QPointF centre(46, 47);
    painter.setPen(QPen(Qt::white, 2.5));
    if (running) {
        painter.setBrush(QColor(0x2e, 0xa0, 0x43));
        painter.drawEllipse(centre, 13, 13);
        QPainterPath play;
        play.moveTo(41, 40);
        play.lineTo(54, 47);
        play.lineTo(41, 54);
        play.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawPath(play);
    } else {
        painter.setBrush(QColor(0xf2, 0x9d, 0x1f));
        painter.drawEllipse(centre, 11, 11);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(46, 40), QPointF(46, 47), QPointF(51, 50)}));
    }
    return picture;
}

const QString idleTip = QStringLiteral("Vantorello");
const QString runningTip = QStringLiteral("Vantorello: automation running");

} // namespace

TrayIcon::TrayIcon(TrayCommands commands, QObject* parent)
    : QObject(parent), m_commands(std::move(commands)) {
    setObjectName(QStringLiteral("trayIcon"));
    m_menu = new QMenu();
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    m_startItem = m_menu->addAction(QString::fromLatin1(startCaption));
    m_startItem->setObjectName(QStringLiteral("trayStartItem"));
    m_windowItem = m_menu->addAction(QStringLiteral("Hide window"));
    m_windowItem->setObjectName(QStringLiteral("trayWindowItem"));
    m_menu->addSeparator();
    m_exitItem = m_menu->addAction(QStringLiteral("E&xit"));
    m_exitItem->setObjectName(QStringLiteral("trayExitItem"));
    connect(m_startItem, &QAction::triggered, this, [this] {
        if (m_commands.startAllowed())
            m_commands.startOrStop();
    });
    connect(m_windowItem, &QAction::triggered, this, [this] { m_commands.showOrHideWindow(); });
    connect(m_exitItem, &QAction::triggered, this, [this] { m_commands.exit(); });
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        m_startItem->setEnabled(m_commands.startAllowed());
        // The item says what it will do.
        m_windowItem->setText(m_commands.windowShown() ? QStringLiteral("Hide window")
                                                       : QStringLiteral("Show window"));
    });

    m_icon = new QSystemTrayIcon(this);
    m_icon->setObjectName(QStringLiteral("trayIconItself"));
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A plain click on the icon brings the window or puts it away.
                if (reason == QSystemTrayIcon::Trigger)
                    m_commands.showOrHideWindow();
            });
    showRunning(false);
    m_icon->show();
}

TrayIcon::~TrayIcon() {
    // The menu has no parent widget: a tray menu must not close with the window.
    delete m_menu;
}

bool TrayIcon::available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::showRunning(bool running) {
    m_showsRunning = running;
    m_icon->setIcon(QIcon(trayPicture(running)));
    m_icon->setToolTip(running ? runningTip : idleTip);
    m_startItem->setText(QString::fromLatin1(running ? stopCaption : startCaption));
}

} // namespace vantorello
