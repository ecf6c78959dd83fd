// Test entry point: one QApplication on the offscreen platform, settings and
// standard paths kept apart from the user's. Each test process gets a settings
// folder of its own, since CTest runs test cases in parallel processes.
#include <runtime/guistartup.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Records of saves, copies of settings and the runtime folder go to a state folder of
    // the process's own.
    QTemporaryDir stateDir;
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateDir.path()));
    vb::GuiStartup startup;
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvan"));
    QApplication::setOrganizationName(QStringLiteral("TolvanTests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
