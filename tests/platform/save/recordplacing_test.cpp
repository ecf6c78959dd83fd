// A finish or an undo of a cut-off save puts in a project file's place only a file the
// save made (or the original it set aside): a regular file of this user's with no other
// name, holding the bytes whose sum the record keeps. A record whose side file is a link,
// a second name of a file outside, or a folder is named, and nothing moves: every file
// below the project, outside it and in the state folder keeps its bytes and its inode.
#include <save/batchentry.h>
#include <save/saverecord.h>
#include <save/saverecovery.h>

#include <namedlines.h>
#include <tempdir.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace vb;

namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

ino_t inodeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(native(path).constData(), &info) == 0 ? info.st_ino : 0;
}

QByteArray number(ino_t inode) { return QByteArray::number(quint64(inode)); }

// A name as the checks compare it: its kind, inode and links, and its bytes (a link's
// target).
struct Held {
    mode_t type = 0;
    ino_t inode = 0;
    nlink_t links = 0;
    QByteArray bytes;
    bool operator==(const Held &) const = default;
};

QMap<QString, Held> namesBelow(const QString &folder, const QString &leaveOut = {})
{
    QMap<QString, Held> names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        if (path == leaveOut || ::lstat(native(path).constData(), &info) != 0)
            continue;
        Held held{mode_t(info.st_mode & S_IFMT), info.st_ino, info.st_nlink, {}};
        if (S_ISLNK(info.st_mode)) {
            held.bytes = native(QFile::symLinkTarget(path));
        } else if (S_ISREG(info.st_mode)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                held.bytes = file.readAll();
        }
        names.insert(path, held);
    }
    return names;
}

const QByteArray kMain = "Attribute VB_Name = \"modMain\"\r\n' main\r\n";
const QByteArray kOutside = "' the user's file outside the project\r\n";

struct Scene {
    testsupport::TempDir dir;
    QString anchor = dir.write("proj/P.vbp", "Type=Exe\nmodMain.bas\nmodNew.bas\n");
    QString module = dir.write("proj/modMain.bas", kMain);
    QString added = dir.file("proj/modNew.bas");
    QString outside = dir.write("home/outside.bas", kOutside);
    QString beside(const char *name) const { return dir.file(QStringLiteral("proj/") + name); }
    QString inSaves(const char *name) const { return stateFolder(false) + u'/' + name; }
};

bool symlinkTo(const QString &target, const QString &at) { return ::symlink(native(target).constData(), native(at).constData()) == 0; }
bool hardLinkTo(const QString &target, const QString &at) { return ::link(native(target).constData(), native(at).constData()) == 0; }

QByteArray replaceLine(const Scene &s) { return "file 0 replace " + native(s.module) + ' ' + number(inodeOf(s.module)) + ' ' + contentSum(kMain) + '\n'; }

// A committed record whose new text for modMain.bas lies at `fresh`.
QByteArray finishWith(const Scene &s, const QString &fresh)
{
    return recordHeader() + anchorLine(s.anchor) + replaceLine(s) + "new 0 " + native(fresh) + ' ' + number(inodeOf(fresh))
           + ' ' + contentSum(kOutside) + "\ncommit\n";
}

// A record undoing a save that put its new modMain.bas in place, whose original lies at `aside`.
QByteArray undoWith(const Scene &s, const QString &aside)
{
    return recordHeader() + anchorLine(s.anchor) + "file 0 replace " + native(s.module) + ' ' + number(inodeOf(aside))
           + ' ' + contentSum(kOutside) + "\nnew 0 " + native(s.beside("modMain.bas.tmpzz99")) + ' '
           + number(inodeOf(s.module)) + ' ' + contentSum(kMain) + "\naside 0 " + native(aside) + " 0\ncommit\nundo\n";
}

struct Row {
    const char *what;
    // Lays the files and gives the record's text; "" when this machine cannot.
    QByteArray (*lay)(const Scene &s);
};

const Row kRows[] = {
    {"a new file that is a link beside the target, to a file outside",
     [](const Scene &s) -> QByteArray {
         const QString at = s.beside("modMain.bas.tmpab12");
         return symlinkTo(s.outside, at) ? finishWith(s, at) : QByteArray();
     }},
    {"a new file that is a link in the saves folder",
     [](const Scene &s) -> QByteArray {
         const QString at = s.inSaves("modMain.bas.tmpab13");
         return symlinkTo(s.outside, at) ? finishWith(s, at) : QByteArray();
     }},
    {"a new file that is a second name of a file outside",
     [](const Scene &s) -> QByteArray {
         const QString at = s.beside("modMain.bas.tmpab14");
         return hardLinkTo(s.outside, at) ? finishWith(s, at) : QByteArray();
     }},
    {"a new file that is a folder",
     [](const Scene &s) -> QByteArray {
         const QString at = s.beside("modMain.bas.tmpab15");
         return QDir().mkdir(at) ? finishWith(s, at) : QByteArray();
     }},
    {"an undo whose original set aside is a link to a file outside",
     [](const Scene &s) -> QByteArray {
         const QString at = s.beside("modMain.bas.oldab16");
         return symlinkTo(s.outside, at) ? undoWith(s, at) : QByteArray();
     }},
    {"an undo whose original set aside is a second name of a file outside",
     [](const Scene &s) -> QByteArray {
         const QString at = s.beside("modMain.bas.oldab17");
         return hardLinkTo(s.outside, at) ? undoWith(s, at) : QByteArray();
     }},
    {"a file written in place whose new text is a second name of a file outside",
     [](const Scene &s) -> QByteArray {
         const QString at = s.beside("modMain.bas.tmpab18");
         if (!hardLinkTo(s.outside, at))
             return QByteArray();
         return recordHeader() + anchorLine(s.anchor) + "file 0 inplace " + native(s.module) + ' ' + number(inodeOf(s.module))
                + ' ' + contentSum(kMain) + "\nnew 0 " + native(at) + ' ' + number(inodeOf(at)) + ' ' + contentSum(kOutside)
                + "\naside 0 " + native(s.beside("modMain.bas.oldab18")) + " 77 " + contentSum(kMain) + "\ncommit\n";
     }},
    {"a new module whose new file is a link to a file outside",
     [](const Scene &s) -> QByteArray {
         const QString at = s.beside("modNew.bas.tmpab19");
         if (!symlinkTo(s.outside, at))
             return QByteArray();
         return recordHeader() + anchorLine(s.anchor) + "file 0 create " + native(s.added) + " 0\nnew 0 " + native(at) + ' '
                + number(inodeOf(at)) + ' ' + contentSum(kOutside) + "\ncommit\n";
     }},
};

TEST(RecordPlacing, ALinkOrAnotherFilesNameBesideATargetIsNamedAndNothingMoves)
{
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.what);
        const Scene s;
        ASSERT_TRUE(stateFolderProblem(true).isEmpty()) << stateFolderProblem(false).toStdString();
        const QByteArray text = row.lay(s);
        ASSERT_FALSE(text.isEmpty());
        const QString record = recordPlace(s.anchor);
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        ASSERT_EQ(::chmod(native(record).constData(), 0600), 0);
        const QMap<QString, Held> files = namesBelow(s.dir.path());
        const QMap<QString, Held> saves = namesBelow(stateFolder(false), record);

        const QStringList said = finishCutOffSaves(s.anchor, testsupport::namedLines);
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_FALSE(said[0].contains("It was finished")) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains("\"" + s.module + "\" holds its old text") && text.contains("undo")) << said[0].toStdString();
        EXPECT_EQ(namesBelow(s.dir.path()), files) << said[0].toStdString();
        EXPECT_EQ(namesBelow(stateFolder(false), record), saves);
        EXPECT_EQ(s.dir.read("home/outside.bas"), kOutside);
        for (const QString &name : QDir(stateFolder(false)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            QFile::remove(stateFolder(false) + u'/' + name);
    }
}

// The same steps on a sound record go on: the files a save made, holding their sums, take
// the targets' places, and an undo puts back the original it set aside.
TEST(RecordPlacing, TheSavesOwnFilesStillTakeTheirPlaces)
{
    const QByteArray fresh = "Attribute VB_Name = \"modMain\"\r\n' main, new\r\n";
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "undone" : "finished");
        const Scene s;
        ASSERT_TRUE(stateFolderProblem(true).isEmpty());
        const QString made = s.dir.write("proj/modMain.bas.tmpcd12", fresh);
        QByteArray text = recordHeader() + anchorLine(s.anchor) + replaceLine(s) + "new 0 " + native(made) + ' '
                          + number(inodeOf(made)) + ' ' + contentSum(fresh) + "\ncommit\n";
        if (undo) {
            // The swap was made: the original lies at the new file's name.
            ASSERT_EQ(::rename(native(s.module).constData(), native(s.beside("modMain.bas.oldcd12")).constData()), 0);
            ASSERT_EQ(::rename(native(made).constData(), native(s.module).constData()), 0);
            ASSERT_EQ(::rename(native(s.beside("modMain.bas.oldcd12")).constData(), native(made).constData()), 0);
            text += "undo\n";
        }
        QFile file(recordPlace(s.anchor));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        ::chmod(native(recordPlace(s.anchor)).constData(), 0600);
        const QStringList said = finishCutOffSaves(s.anchor, testsupport::namedLines);
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(undo ? QString("It was undone: \"" + s.module + "\" holds its old text")
                                          : QString("It was finished: \"" + s.module + "\" holds its new text")))
            << said[0].toStdString();
        EXPECT_EQ(s.dir.read("proj/modMain.bas"), undo ? kMain : fresh);
        EXPECT_EQ(QDir(s.dir.file("proj")).entryList(QDir::Files | QDir::Hidden), (QStringList{"modMain.bas", "P.vbp"}));
    }
}

} // namespace
