// A native Wayland window of the tests' own that writes what it receives to its standard
// output, one line each, as it happens:
//   ready | pointer in | press BUTTON X Y | release BUTTON X Y | key U+XXXX | key F6 |
//   focus in | focus out
// X and Y are in the window; with --times each press, release and key line ends in the
// event's own time in milliseconds (" @T"). The window is one flat colour, so a screenshot
// shows whether it is on top. With --fullscreen it covers its monitor, so that on desktops
// where no program can place a window its positions are still the desktop's.
//   receiver TITLE [#RRGGBB] [--times] [--fullscreen]
#include <cstdio>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

const char* buttonName(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return "left";
    case Qt::RightButton:
        return "right";
    case Qt::MiddleButton:
        return "middle";
    default:
        return "other";
    }
}

bool withTimes = false;

QString stamped(const QString& line, const QInputEvent* e) {
    return withTimes ? line + QStringLiteral(" @%1").arg(e->timestamp()) : line;
}

void say(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class Receiver : public QWidget {
  public:
    explicit Receiver(QColor colour) : m_colour(colour) { setFocusPolicy(Qt::StrongFocus); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), m_colour);
        // What was typed, along the top edge, clear of the middle that screenshots look at.
        painter.drawText(QRect(60, 20, width() - 120, 30), Qt::AlignLeft | Qt::AlignVCenter,
                         m_typed.right(80));
        if (!m_ready) {
            m_ready = true;
            say(QStringLiteral("ready"));
        }
    }
    void enterEvent(QEnterEvent*) override { say(QStringLiteral("pointer in")); }
    void mousePressEvent(QMouseEvent* e) override { report("press", e); }
    void mouseReleaseEvent(QMouseEvent* e) override { report("release", e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { report("press", e); }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F6)
            say(stamped(QStringLiteral("key F6"), e));
        m_typed += e->text();
        update();
        for (const char32_t ch : e->text().toUcs4())
            say(stamped(QString::asprintf("key U+%04X", static_cast<unsigned>(ch)), e));
    }
    void focusInEvent(QFocusEvent*) override { say(QStringLiteral("focus in")); }
    void focusOutEvent(QFocusEvent*) override { say(QStringLiteral("focus out")); }

  private:
    void report(const char* what, QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        say(stamped(QStringLiteral("%1 %2 %3 %4")
                        .arg(QLatin1String(what), QLatin1String(buttonName(e->button())))
                        .arg(p.x())
                        .arg(p.y()),
                    e));
    }

    QColor m_colour;
    QString m_typed;
    bool m_ready = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("vantorello-receiver"));
    QStringList args = QCoreApplication::arguments();
    withTimes = args.removeAll(QStringLiteral("--times")) > 0;
    const bool fullScreen = args.removeAll(QStringLiteral("--fullscreen")) > 0;
    Receiver window(QColor(args.size() > 2 ? args[2] : QStringLiteral("#ff00ff")));
    window.setWindowTitle(args.size() > 1 ? args[1] : QStringLiteral("receiver"));
    window.resize(400, 300);
    if (fullScreen)
        window.showFullScreen();
    else
        window.show();
    return app.exec();
}
