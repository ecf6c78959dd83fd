// Tolvan: the IDE with the add-in connected.
#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvan"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("Project or group to open."));
    QCommandLineOption shot(QStringLiteral("screenshot"),
                            QStringLiteral("Write a screenshot of the opened window to FILE and quit."),
                            QStringLiteral("FILE"));
    parser.addOption(shot);
    parser.process(app);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tolvan IDE"));
    window.setCentralWidget(new QLabel(QStringLiteral("No project open"), &window));
    window.resize(1024, 700);
    window.show();

    if (parser.isSet(shot)) {
        const QString file = parser.value(shot);
        QTimer::singleShot(200, &window, [&] {
            window.grab().save(file);
            std::printf("Screenshot: %s\n", qPrintable(file));
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
