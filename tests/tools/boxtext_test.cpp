// Every multi-line box whose text is written to a file gives the file back as
// it was read: a U+00A0 (byte A0) stays, and so do the line ends of lines the
// user did not touch (a lone CR or LF among CR LF); OK or Close with nothing
// typed leaves the file as it was, its time and inode included.
#include <tools/frmnote.h>
#include <workshop/frmlib.h>

#include "toolsfixture.h"

#include <runtime/app.h>
#include <runtime/sandbox.h>
#include <scriptedprompts.h>
#include <tempdir.h>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace {

// The file as a user would compare it: its bytes, inode and modification time.
struct FileState {
    QByteArray bytes;
    quint64 inode = 0;
    qint64 modifiedNs = 0;
    friend bool operator==(const FileState &, const FileState &) = default;
};

FileState stateOf(const QString &path)
{
    FileState state;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        state.bytes = file.readAll();
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        state.inode = quint64(info.st_ino);
        state.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    return state;
}

// Types a new line after the editor's line `line` (0-based): End, Return, the text.
void addLineAfter(QPlainTextEdit *edit, int line, const QString &text)
{
    QTextCursor cursor(edit->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock);
    edit->setTextCursor(cursor);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, text);
}

QPlainTextEdit *visibleEditor(QWidget *window)
{
    for (QPlainTextEdit *edit : window->findChildren<QPlainTextEdit *>())
        if (edit->isVisible())
            return edit;
    return nullptr;
}

// Once a modal window shows: `act` on its visible multi-line box, then a
// click on its button `button`.
void onModalBox(QObject *scope, const std::function<void(QPlainTextEdit *)> &act, const QString &button)
{
    QTimer::singleShot(0, scope, [=] {
        QWidget *modal = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; }));
        if (!modal)
            return;
        if (act)
            act(visibleEditor(modal));
        for (QPushButton *b : modal->findChildren<QPushButton *>())
            if (b->text() == button && b->isVisible()) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << button.toStdString();
    });
}

// A library of two items: {HEADER} with a no-break space in a line of
// CR LF ends; {OTHER} with a lone CR and a lone LF.
const QByteArray Library = "+Head{HEADER}\r\n+Other{OTHER}\r\n\r\n"
                           "{HEADER}\r\nDim a\xa0" "As Long\r\nDim b\r\n"
                           "{OTHER}\r\nx\xa0y\rlone cr\nlone lf\r\n";

// A workshop window over `library` in an add-in folder of its own.
class Workshop {
public:
    explicit Workshop(testsupport::TempDir &dir) : m_dir(dir), m_sandbox(dir.path())
    {
        m_previousPath = vb::App::Path();
        vb::App::setPath(dir.path());
        QDir().mkpath(dir.file("WorkShop"));
    }
    ~Workshop()
    {
        if (f && f->isLoaded())
            f->Unload();
        f.reset();
        vb::App::setPath(m_previousPath);
    }
    void open()
    {
        f = std::make_unique<workshop::frmLib>();
        f->Display(nullptr);
    }
    void choose(const QString &caption)
    {
        for (int i = 1; i <= f->ucTit.ListCount(); ++i)
            if (f->ucTit.List(i).startsWith(caption)) {
                f->ucTit.SetStrPos(i);
                return;
            }
        ADD_FAILURE() << "no tree line " << caption.toStdString();
    }
    std::unique_ptr<workshop::frmLib> f;

private:
    testsupport::TempDir &m_dir;
    vb::FileSandbox m_sandbox;
    QString m_previousPath;
};

constexpr int EditLibrary = 0;
constexpr int EditScript = 2;

// The whole-library edit: OK after `act` (nothing when it is empty).
void wholeLibraryEdit(testsupport::TempDir &dir, const std::function<void(QPlainTextEdit *)> &act)
{
    Workshop w(dir);
    w.open();
    QObject scope;
    onModalBox(&scope, act, QStringLiteral("OK"));
    w.f->ucTit_QuickReminder(EditLibrary);
}

// Edit Script on {HEADER}: `act` on the editor, then Save, or Close when
// nothing was typed.
void editScript(testsupport::TempDir &dir, const std::function<void(QPlainTextEdit *)> &act)
{
    Workshop w(dir);
    w.open();
    w.choose(QStringLiteral("Head"));
    w.f->ucTit_QuickReminder(EditScript);
    EXPECT_EQ(w.f->txtEdit.Text(), QString::fromLatin1("Dim a\xa0" "As Long\r\nDim b")) << "the item as read";
    auto *edit = qobject_cast<QPlainTextEdit *>(w.f->txtEdit.widget());
    if (act) {
        act(edit);
        QTest::mouseClick(w.f->cmdgSave.widget(), Qt::LeftButton);
    }
    testsupport::ScriptedPrompts noQuestion;
    QTest::mousePress(w.f->cmdCancel.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(w.f->cmdCancel.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(noQuestion.texts(), QStringList());
}

const QByteArray Notes = "0,one\r\n[NotePad Section]\r\npad\xa0line\r\nsecond\r\n"
                         "[Procedure Template]\r\nPrivate Sub\xa0Name ()\r\nEnd Sub\r\n";

// The notes window: `act` on the notepad box, then on the template box, then
// OK; Close when nothing is typed.
void notesWindow(testsupport::TempDir &dir, const std::function<void(QPlainTextEdit *)> &act)
{
    toolstest::MemoryProject project(dir.file("Proj.vbp"));
    tools::frmNote window;
    bool visible = true;
    toolstest::whileShown(window, [&] { window.Display(&project.vbe, visible); }, [&] {
        if (act) {
            window.optNote.setValue(true);
            act(qobject_cast<QPlainTextEdit *>(window.txtNote.widget()));
            window.optProc.setValue(true);
            act(qobject_cast<QPlainTextEdit *>(window.txtSub.widget()));
            toolstest::click(window.cmdOk);
        } else {
            window.optNote.setValue(true);
            window.optProc.setValue(true);
            toolstest::click(window.cmdClose);
        }
    });
}

} // namespace

TEST(BoxText, FilesComeBackAsReadThroughEveryMultiLineBox)
{
    using Act = std::function<void(QPlainTextEdit *)>;
    using Open = std::function<void(testsupport::TempDir &, const Act &)>;
    const auto typeAfter = [](int line) -> Act {
        return [line](QPlainTextEdit *edit) { addLineAfter(edit, line, QStringLiteral("typed")); };
    };
    const Act typeAfterFirstLine = typeAfter(0);
    struct Case {
        const char *what;
        QString file;
        QByteArray bytes;
        Open open;
        Act act; // empty: nothing typed, the file stays as it is
        QByteArray want;
    };
    const Case cases[] = {
        {"whole-library edit, OK", "LibCode.txt", Library, wholeLibraryEdit, {}, Library},
        {"whole-library edit, a line typed", "LibCode.txt",
         "+Tools\r\n++Head{HEADER}\r\n\r\n{HEADER}\r\nDim a\xa0" "As Long\r\nDim b\r\n", wholeLibraryEdit,
         typeAfter(4), "+Tools\r\n++Head{HEADER}\r\n\r\n{HEADER}\r\nDim a\xa0" "As Long\r\ntyped\r\nDim b\r\n"},
        {"Edit Script, Close", "LibCode.txt", Library, editScript, {}, Library},
        {"Edit Script, a line typed, Save", "LibCode.txt", Library, editScript, typeAfterFirstLine,
         "+Head{HEADER}\r\n+Other{OTHER}\r\n\r\n"
         "{HEADER}\r\nDim a\xa0" "As Long\r\ntyped\r\nDim b\r\n"
         "{OTHER}\r\nx\xa0y\rlone cr\nlone lf\r\n"},
        {"notes window, Close", "Proj.tvd", Notes, notesWindow, {}, Notes},
        {"notes window, notepad and template lines typed, OK", "Proj.tvd", Notes, notesWindow, typeAfterFirstLine,
         "0,one\r\n[NotePad Section]\r\npad\xa0line\r\ntyped\r\nsecond\r\n"
         "[Procedure Template]\r\nPrivate Sub\xa0Name ()\r\ntyped\r\nEnd Sub\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString path = dir.write(c.file, c.bytes);
        const FileState before = stateOf(path);
        c.open(dir, c.act);
        if (!c.act) {
            EXPECT_EQ(stateOf(path), before) << "nothing typed: the file is not written";
            continue;
        }
        EXPECT_EQ(stateOf(path).bytes, c.want);
    }
}
