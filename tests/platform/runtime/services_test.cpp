#include <runtime/app.h>
#include <runtime/clipboard.h>
#include <runtime/colors.h>
#include <runtime/dispatch.h>
#include <runtime/settings.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include "qtprinters.h"
#include "tempdir.h"
#include "vberrorof.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QGuiApplication>
#include <QPalette>
#include <QUuid>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace vb;

namespace {

// A settings application name of its own, removed after the test.
class Settings : public ::testing::Test {
protected:
    void TearDown() override
    {
        try {
            DeleteSetting(app, "Options");
        } catch (const VbError &) {
        }
    }
    const QString app = "TolvanTest-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(Settings, SaveGetAndDelete)
{
    EXPECT_EQ(GetSetting(app, "Options", "Path", "none"), "none");
    SaveSetting(app, "Options", "Path", "C:\\Tolvan\\lib.txt");
    SaveSetting(app, "Options", "Key/With\\Slashes", "1");
    SaveSetting(app, "Options\\Sub", "Deep", "2");
    EXPECT_EQ(GetSetting(app, "Options", "Path"), "C:\\Tolvan\\lib.txt");
    EXPECT_EQ(GetSetting(app, "options", "Key/With\\Slashes"), "1");
    EXPECT_EQ(GetSetting(app, "Options\\Sub", "Deep"), "2");
    const auto all = GetAllSettings(app, "Options");
    EXPECT_TRUE(all.contains(std::pair<QString, QString>("Key/With\\Slashes", "1")));
    DeleteSetting(app, "Options", "Path");
    EXPECT_EQ(GetSetting(app, "Options", "Path", "gone"), "gone");
    EXPECT_THROW(DeleteSetting(app, "Options", "Path"), VbError);
    EXPECT_THROW(DeleteSetting(app, "Nothing"), VbError);
}

// A settings file that exists but cannot be read is never written over: its
// keys would be lost. Reads give the defaults; changes raise 75 with why.
// A settings file the store would not take is said once, by the first line that is no
// setting: its number as an editor counts (CR LF, LF and a lone CR each end a line) and its
// text, whatever follows it.
TEST_F(Settings, ALineThatIsNoSettingIsNamed)
{
    const QString path = QSettings(QSettings::IniFormat, QSettings::UserScope,
                                   QCoreApplication::organizationName(), app).fileName();
    struct Case {
        const char *what;
        QByteArray text;
        const char *said;
    };
    const Case cases[] = {
        {"CR LF lines", "[Options]\r\nKept=1\r\n\r\ngarbage\r\nAfter=2\r\n", "line 4 of the settings file \"%1\" is not a setting: \"garbage\""},
        {"LF lines, comments counted", "; note\n[Options]\nKept=1\n  stray text  \n", "line 4 of the settings file \"%1\" is not a setting: \"stray text\""},
        {"a lone CR", "[Options]\rKept=1\rno equals sign", "line 3 of the settings file \"%1\" is not a setting: \"no equals sign\""},
        {"a header left open", "[Options\nKept=1\n", "line 1 of the settings file \"%1\" is not a setting: \"[Options\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        const QString problem = settingsReadProblem(app);
        EXPECT_EQ(problem, QString::fromLatin1(c.said).arg(path));
        EXPECT_EQ(problem.count(QStringLiteral("read")), 0) << "no \"cannot read\" beside the headline: " << problem.toStdString();
        const VbError e = testsupport::raisedError([&] { SaveSetting(app, "Options", "Kept", "2"); });
        EXPECT_EQ(e.description(), errorText(75) + QStringLiteral(": ") + problem);
    }
    QFile::remove(path);
}

TEST_F(Settings, AFileThatCannotBeReadIsNeverWrittenOver)
{
    SaveSetting(app, "Options", "Kept", "1");
    const QString path = QSettings(QSettings::IniFormat, QSettings::UserScope,
                                   QCoreApplication::organizationName(), app).fileName();
    const QByteArray saved = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_TRUE(saved.contains("Kept=1"));
    EXPECT_EQ(settingsReadProblem(app), "");
    struct Case {
        const char *what;
        std::function<void()> spoil;
        const char *reason;
    };
    const Case cases[] = {
        {"larger than the reader's limit",
         [&] {
             QFile f(path);
             ASSERT_TRUE(f.resize(kMaxReadSize + 1)); // sparse: the keys stay at its start
         },
         "it is larger than 64 MB"},
        {"a pipe in its place (reading it would wait for a writer)",
         [&] {
             QFile::remove(path);
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         },
         "it is not a regular file"},
        {"a folder in its place",
         [&] {
             QFile::remove(path);
             QDir().mkpath(path);
         },
         "it is a folder"},
        {"a line that is no setting (a write would drop it)",
         [&] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("this line is no setting\n");
         },
         "\" is not a setting: \"this line is no setting\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        const QFileInfo before(path);
        EXPECT_TRUE(settingsReadProblem(app).contains(QLatin1String(c.reason))) << settingsReadProblem(app).toStdString();
        EXPECT_EQ(GetSetting(app, "Options", "Kept", "default"), "default");
        for (const auto &change : std::initializer_list<std::function<void()>>{
                 [&] { SaveSetting(app, "Settings", "DisplayOnConnect", "1"); },
                 [&] { DeleteSetting(app, "Options", "Kept"); },
                 [&] { DeleteSetting(app, "Options"); }}) {
            const VbError e = testsupport::raisedError(change);
            EXPECT_EQ(e.number(), 75);
            EXPECT_TRUE(e.description().contains(QLatin1String(c.reason))) << e.what();
        }
        const QFileInfo after(path);
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.lastModified(), before.lastModified());
        QDir(path).removeRecursively();
        QFile::remove(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(saved);
    }
    EXPECT_EQ(GetSetting(app, "Options", "Kept"), "1");
}

// A settings file written by hand (CR LF, comments, sections in the user's
// order) keeps its lines: a change touches only the lines of what changed.
TEST_F(Settings, AChangeKeepsTheFileItsLinesAndItsOrder)
{
    const QString path = QSettings(QSettings::IniFormat, QSettings::UserScope,
                                   QCoreApplication::organizationName(), app).fileName();
    const QByteArray file = "; Tolvan's own settings\r\n"
                            "[Window]\r\n"
                            "Left=200 ; kept from the last run\r\n"
                            "Top=300\r\n"
                            "\r\n"
                            "; comment\r\n"
                            "[Settings]\r\n"
                            "DisplayOnConnect = 0\r\n";
    QDir().mkpath(QFileInfo(path).absolutePath());
    struct Case {
        const char *what;
        std::function<void()> change;
        QByteArray want;
        QByteArray before = {}; // the file above when empty
    };
    const Case cases[] = {
        {"a changed value", [&] { SaveSetting(app, "Settings", "DisplayOnConnect", "1"); },
         QByteArray(file).replace("DisplayOnConnect = 0", "DisplayOnConnect = 1")},
        {"the same value again", [&] { SaveSetting(app, "settings", "displayonconnect", "0"); }, file},
        {"a value before a comment", [&] { SaveSetting(app, "Window", "Left", "a;b"); },
         QByteArray(file).replace("Left=200 ;", "Left=\"a;b\" ;")},
        {"a new key of a section", [&] { SaveSetting(app, "Window", "Width", "9000"); },
         QByteArray(file).replace("Top=300\r\n", "Top=300\r\nWidth=9000\r\n")},
        {"a new section", [&] { SaveSetting(app, "Options", "Path", "C:\\Lib"); },
         file + "\r\n[Options]\r\nPath=C:\\\\Lib\r\n"},
        {"a removed key", [&] { DeleteSetting(app, "Window", "Top"); },
         QByteArray(file).replace("Top=300\r\n", "")},
        {"a removed section", [&] { DeleteSetting(app, "Settings"); },
         QByteArray(file).replace("[Settings]\r\nDisplayOnConnect = 0\r\n", "")},
        {"a key standing twice: the one read changes", [&] { SaveSetting(app, "Settings", "DisplayOnConnect", "1"); },
         "[Settings]\nDisplayOnConnect=0\nDisplayOnConnect=1", "[Settings]\nDisplayOnConnect=0\nDisplayOnConnect=0"},
        {"no line end after the last line", [&] { SaveSetting(app, "Settings", "Width", "9000"); },
         "[Settings]\r\nDisplayOnConnect=0\r\nWidth=9000\r\n", "[Settings]\r\nDisplayOnConnect=0"},
        {"a value going on over two lines", [&] { SaveSetting(app, "Settings", "Path", "C"); },
         "[Settings]\nPath=C\nWidth=1\n", "[Settings]\nPath=A\\\nB\nWidth=1\n"},
        {"a key after a value going on over two lines", [&] { SaveSetting(app, "Settings", "Top", "2"); },
         "[Settings]\nPath=A\\\nB\nTop=2\n", "[Settings]\nPath=A\\\nB\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.before.isEmpty() ? file : c.before);
        }
        c.change();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.want);
    }
    QFile::remove(path);
}

TEST(Services, ClipboardCarriesUnicodeText)
{
    Clipboard::SetText(QStringLiteral("ab\u20AC\u0416"));
    EXPECT_EQ(Clipboard::GetText(), QStringLiteral("ab\u20AC\u0416"));
    {
        Clipboard::TextKeeper keeper;
        Clipboard::SetText("transfer");
        EXPECT_EQ(Clipboard::GetText(), "transfer");
    }
    EXPECT_EQ(Clipboard::GetText(), QStringLiteral("ab\u20AC\u0416"));
    Clipboard::Clear();
    EXPECT_EQ(Clipboard::GetText(), "");
}

TEST(Services, MousePointerHoldsOneState)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Screen::setMousePointer(vbHourglass);
    Screen::setMousePointer(vbHourglass);
    EXPECT_EQ(Screen::MousePointer(), vbHourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen::setMousePointer(vbIbeam);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    Screen::setMousePointer(vbDefault);
    EXPECT_EQ(Screen::MousePointer(), vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Services, AppAndTicks)
{
    EXPECT_EQ(App::Title(), "Tolvan");
    const QString old = App::Path();
    EXPECT_TRUE(old.endsWith('/'));
    App::setPath("/opt/tolvan\\data");
    EXPECT_EQ(App::Path(), "/opt/tolvan/data/");
    App::setPath(old);
    const auto before = GetTickCount();
    DoEvents();
    EXPECT_GE(GetTickCount() - before, 0u);
    EXPECT_LT(GetTickCount() - before, 10000u);
}

TEST(Services, AddInFolderGivenOrLookedFor)
{
    const QString old = App::Path();
    testsupport::TempDir given;
    testsupport::TempDir other;
    const QString exe = QCoreApplication::applicationDirPath();
    EXPECT_EQ(App::PathCandidates(),
              QStringList({exe + "/data/", QDir::cleanPath(exe + "/../app/data") + "/",
                           QDir::cleanPath(exe + "/../share/tolvan/addin") + "/"}));
    struct Case {
        const char *what;
        QString option;
        QString environment;
        QString path;      // "" when the folder is not taken
        bool fatal;
        const char *message;
    };
    const Case cases[] = {
        {"the option", given.path(), "", given.path(), false, ""},
        {"the variable", "", given.path(), given.path(), false, ""},
        {"the option before the variable", given.path(), other.path(), given.path(), false, ""},
        {"an option that is no folder", given.file("none"), "", "", true, "given with --addin does not exist"},
        {"a variable that is no folder", "", given.file("none"), "", true, "named by TOLVAN_ADDIN does not exist"},
        {"nothing given, nothing found", "", "", exe + "/", false, "no add-in folder found (looked in "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        App::setPath("/before/");
        const App::PathChoice choice = App::choosePath(c.option, c.environment);
        EXPECT_EQ(choice.fatal, c.fatal);
        EXPECT_TRUE(choice.message.contains(QLatin1String(c.message))) << choice.message.toStdString();
        EXPECT_EQ(App::Path(), c.path.isEmpty() ? QStringLiteral("/before/") : c.path);
    }
    // Another program names its own option.
    EXPECT_TRUE(App::choosePath(given.file("none"), "", "--home").message.contains("given with --home does not exist"));
    EXPECT_TRUE(App::choosePath("", "", "--home").message.contains("; name one with --home DIR or TOLVAN_ADDIN"));
    App::setPath(old);
}

TEST(Services, ColoursAreVbLongs)
{
    EXPECT_EQ(RGB(255, 0, 0), 0xFF);
    EXPECT_EQ(RGB(0, 0, 255), 0xFF0000);
    EXPECT_EQ(RGB(300, 1, 2), 0x0201FF);
    EXPECT_THROW(RGB(-1, 0, 0), VbError);
    EXPECT_EQ(QBColor(4), 0x000080);
    EXPECT_EQ(QBColor(12), 0x0000FF);
    EXPECT_EQ(QBColor(15), 0xFFFFFF);
    EXPECT_THROW(QBColor(16), VbError);
    EXPECT_EQ(toQColor(RGB(10, 20, 30)), QColor(10, 20, 30));
    EXPECT_EQ(fromQColor(QColor(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(toQColor(vbWindowBackground), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(toQColor(long(qint32(vbButtonFace))),
              QGuiApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(isSystemColor(-2147483633L));
    EXPECT_FALSE(isSystemColor(0xFFFFFF));
}

TEST(Services, DispatchDefaultsRaise438)
{
    Dispatch object;
    try {
        object.getProperty("Caption");
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), 438);
        EXPECT_EQ(e.description(), "Object doesn't support this property or method");
        EXPECT_STREQ(e.what(), "Object doesn't support this property or method");
    }
    EXPECT_THROW(object.call("Show", {}), VbError);
    EXPECT_THROW(Variant(1).toObject(), VbError);
    EXPECT_EQ(VbError(53).description(), "File not found");
    EXPECT_EQ(VbError(1234).description(), "Application-defined or object-defined error");
    EXPECT_EQ(VbError(5, "Custom").description(), "Custom");
}

} // namespace
