#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zevrinPad3"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("zevrinPad3"));
    w.show();
    return app.exec();
}
