// A multi-line text box gives back the text it was given: every character
// (U+00A0, control characters) and every line end (CR LF, lone CR or LF) of a
// line the user did not touch; a line end the user types is CR LF.

#include "gallery.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace forms;

namespace {

const QChar Nbsp(0xA0);

QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

class MultiLineBoxTest : public ::testing::Test {
protected:
    void SetUp() override { f.Show(); }

    // Types `keys` with the caret at VB position `at`.
    void typeAt(int at, const std::function<void(QWidget *)> &keys)
    {
        f.txtNotes.setSelStart(at);
        f.txtNotes.setSelLength(0);
        keys(f.txtNotes.widget());
    }

    frmGallery f;
};

} // namespace

TEST_F(MultiLineBoxTest, TextComesBackAsGiven)
{
    const QString binary = QStringLiteral("a") + QChar(0) + QChar(1) + QChar(0x1F) + QChar(0x0B) + QChar(0x0C)
                           + QStringLiteral("\tb");
    const struct { const char *what; QString given; } cases[] = {
        {"a no-break space", QStringLiteral("Dim a") + Nbsp + QStringLiteral("As Long\r\nb") + Nbsp},
        {"CR LF, lone CR and lone LF", QStringLiteral("a\r\nb\rc\nd\r\n")},
        {"CR before CR LF, LF CR", QStringLiteral("a\r\r\nb\n\rc")},
        {"ends only", QStringLiteral("\n\n\r\r\n")},
        {"control characters", binary},
        {"Unicode separators", text(u"a\u2028b\u2029c")},
        {"empty", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        f.txtNotes.setText(c.given);
        EXPECT_EQ(f.txtNotes.Text(), c.given);
    }
}

TEST_F(MultiLineBoxTest, TypingKeepsTheLinesNotTouched)
{
    const QString given = QStringLiteral("a") + Nbsp + QStringLiteral("1\nb\rc\r\nd\n");
    const struct { const char *what; int at; std::function<void(QWidget *)> keys; QString want; } cases[] = {
        {"a character in line 2", 5, [](QWidget *w) { QTest::keyClicks(w, QStringLiteral("x")); },
         QStringLiteral("a") + Nbsp + QStringLiteral("1\nbx\rc\r\nd\n")},
        {"a line added after line 1", 3,
         [](QWidget *w) {
             QTest::keyClick(w, Qt::Key_Return);
             QTest::keyClicks(w, QStringLiteral("new"));
         },
         QStringLiteral("a") + Nbsp + QStringLiteral("1\nnew\r\nb\rc\r\nd\n")},
        {"Shift+Enter inside line 3", 6, [](QWidget *w) { QTest::keyClick(w, Qt::Key_Return, Qt::ShiftModifier); },
         QStringLiteral("a") + Nbsp + QStringLiteral("1\nb\r\r\nc\r\nd\n")},
        {"line 1 deleted", 0,
         [](QWidget *w) {
             QTest::keyClick(w, Qt::Key_Down, Qt::ShiftModifier);
             QTest::keyClick(w, Qt::Key_Delete);
         },
         QStringLiteral("b\rc\r\nd\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        f.txtNotes.setText(given);
        typeAt(c.at, c.keys);
        EXPECT_EQ(f.txtNotes.Text(), c.want);
    }
}

TEST_F(MultiLineBoxTest, UndoneEditGivesTheTextBack)
{
    const QString given = QStringLiteral("a\nb") + Nbsp + QStringLiteral("\rc");
    f.txtNotes.setText(given);
    typeAt(1, [](QWidget *w) {
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClicks(w, QStringLiteral("xy"));
        QTest::keyClick(w, Qt::Key_Delete);
    });
    ASSERT_NE(f.txtNotes.Text(), given);
    auto *edit = qobject_cast<QPlainTextEdit *>(f.txtNotes.widget());
    while (edit->document()->isUndoAvailable())
        edit->undo();
    EXPECT_EQ(f.txtNotes.Text(), given);
}

TEST_F(MultiLineBoxTest, SelectionCountsEachLineEndAsGiven)
{
    f.txtNotes.setText(QStringLiteral("ab\ncd\r\nef\rgh"));
    const struct { int start, length; const char *want; } cases[] = {
        {3, 2, "cd"},
        {1, 3, "b\nc"},
        {7, 2, "ef"},
        {4, 6, "d\r\nef\r"},
        {10, 2, "gh"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.want);
        f.txtNotes.setSelStart(c.start);
        f.txtNotes.setSelLength(c.length);
        EXPECT_EQ(f.txtNotes.SelStart(), c.start);
        EXPECT_EQ(f.txtNotes.SelLength(), c.length);
        EXPECT_EQ(f.txtNotes.SelText(), QString::fromLatin1(c.want));
    }
}
