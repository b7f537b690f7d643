// A Qt line edit as a receiver of typed text, in a process of its own: it writes its whole
// text into the file at every change, and creates the file once it is shown and focused.
//   qtField TITLE FILE
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[2]);
    QLineEdit field;
    field.setMaxLength(1 << 20);
    field.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    field.setGeometry(100, 100, 600, 40);
    QObject::connect(&field, &QLineEdit::textChanged, [&](const QString& text) {
        QFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(text.toUtf8());
    });
    field.show();
    QTimer::singleShot(300, [&] {
        field.activateWindow();
        field.setFocus();
        QFile(file).open(QIODevice::WriteOnly);
    });
    return app.exec();
}
