// Lines far wider than a window: drawn as their start and a note, read back
// whole by everything that gives text to a host (List, Text, getValue, Copy,
// Comment, the quick search), never edited cut.
#include "viewdriver.h"

#include <controls/codedocument.h>
#include <controls/longline.h>
#include <controls/markup.h>

#include <qtprinters.h>
#include <scriptedprompts.h>

#include <runtime/clipboard.h>
#include <runtime/prompts.h>

#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace controls;
using testsupport::MenuPicker;
using testsupport::ScriptedPrompts;
using testsupport::ViewWindow;

namespace {

const QString crLf = QStringLiteral("\r\n");
const QString note20014 = QStringLiteral(" \u2026 [line of 20014 characters, too long to show or edit here; kept whole]");

// "If s = "xx..." Then": 20,014 characters whose block word comes far past
// the shown start.
QString longIf()
{
    return QStringLiteral("If s = \"") + QString(20000, u'x') + QStringLiteral("\" Then");
}

QString longComment()
{
    return QStringLiteral("' ") + QString(20000, u'c') + QStringLiteral(" needle");
}

} // namespace

TEST(LongLines, StoredCutKeptWholeAtTheirLevels)
{
    struct Case {
        const char *grid;
        bool noColor;
        QList<int> levels;   // of the two lines after the long one
    };
    const Case cases[] = {
        {"VB", false, {34, 34}},
        {"VB", true, {33, 33}},    // stored raw: no block markers
        {"TEXT", false, {33, 33}},
        {";100,2000", false, {33, 33}},   // grid
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.grid) + (c.noColor ? " raw" : ""));
        CodeDocument doc;
        doc.setGrid(QString::fromLatin1(c.grid));
        for (const QString &line : {longIf(), QStringLiteral("x = 1"), QStringLiteral("End If")})
            doc.addStr(line, {c.noColor, false});
        const LineStore &lines = doc.lines();
        EXPECT_TRUE(lines.isCut(1));
        EXPECT_EQ(lines.plainText(1), longIf());
        EXPECT_EQ(lines.shownText(1).size(), ShownOfLongLine + note20014.size());
        EXPECT_TRUE(lines.shownText(1).endsWith(note20014));
        EXPECT_LT(lines.text(1).size(), 1200) << "the stored text is what is drawn";
        EXPECT_EQ((QList<int>{lines.level(2), lines.level(3)}), c.levels);
        EXPECT_FALSE(lines.isCut(2));
        EXPECT_EQ(doc.text(), longIf() + crLf + QStringLiteral("x = 1") + crLf + QStringLiteral("End If") + crLf);
    }
}

TEST(LongLines, CutOnlyBeyondTheLimitAndFollowsReplaceItem)
{
    CodeDocument doc;
    doc.setGrid(QStringLiteral("VB"));
    doc.addStr(QString(LongLine, u'a'), {});
    doc.addStr(QString(LongLine + 1, u'a'), {});
    doc.addStr(QStringLiteral("y = 2"), {});
    EXPECT_FALSE(doc.lines().isCut(1));
    EXPECT_TRUE(doc.lines().isCut(2));

    doc.replaceItem(3, longIf(), {});
    EXPECT_TRUE(doc.lines().isCut(3));
    EXPECT_EQ(doc.lines().plainText(3), longIf());
    doc.replaceItem(2, QStringLiteral("z = 3"), {});
    EXPECT_FALSE(doc.lines().isCut(2));
    EXPECT_EQ(doc.lines().plainText(2), QStringLiteral("z = 3"));
    doc.clear();
    doc.addStr(QStringLiteral("w"), {});
    EXPECT_FALSE(doc.lines().isCut(2)) << "nothing of the old lines is left";
}

TEST(LongLines, ShownLineForLabelsAndTextBoxes)
{
    EXPECT_EQ(shownLine(QStringLiteral("short")), QStringLiteral("short"));
    EXPECT_EQ(shownLine(longIf()), longIf().left(1000) + note20014);

    const QString cut = longIf().left(1000) + note20014;
    struct Case {
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"a\r\nb\n", "a\r\nb\n"},
        {longIf(), cut},
        {"a\r\n" + longIf() + "\r\nb", "a\r\n" + cut + "\r\nb"},
        {longIf() + "\n" + longIf() + "\r\n", cut + "\n" + cut + "\r\n"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shownLines(c.text), c.shown);
}

// Through the view: the readers give the whole line; Copy, Comment and the
// quick search use it whole; the inline editor refuses it.
TEST(LongLines, ViewGivesTheWholeLineBackAndRefusesToEditIt)
{
    ViewWindow w(12);
    CodeView &v = *w.view;
    v.bTitle = 2;
    v.sGrid(QStringLiteral("VB"));
    v.setText(QStringList{QStringLiteral("Private Sub A()"), longComment(), QStringLiteral("x = 1"),
                          QStringLiteral("End Sub")}
                  .join(crLf));
    EXPECT_EQ(v.List(2), longComment());
    EXPECT_TRUE(v.Text().contains(longComment() + crLf));
    EXPECT_LT(v.horizontalBar()->maximum(), 2000);

    QList<std::pair<int, QString>> updates;
    QObject::connect(&v, &CodeView::UpdateString, [&](int n, const QString &line) { updates.append({n, line}); });

    v.SetStrPos(2);
    {
        MenuPicker words;   // on the comment's long run of c's
        w.clickRow(v.currentRow(), Qt::RightButton, v.gutterWidth() + 200);
        EXPECT_EQ(words.item("mnuSearch").caption,
                  QStringLiteral("Search word \"") + QString(60, u'c') + QStringLiteral("\u2026\""));
    }

    v.SetStrPos(2);
    w.clickRow(v.currentRow(), Qt::LeftButton, 2);   // mark it
    EXPECT_EQ(v.getValue(), longComment() + crLf);
    {
        MenuPicker comment({"mnuQv", "mnuComnt"});
        w.clickRow(v.currentRow(), Qt::RightButton);
    }
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0], (std::pair<int, QString>{2, u'\'' + longComment()}));
    {
        MenuPicker copy({"mnuCopy"});
        w.clickRow(v.currentRow(), Qt::RightButton);
    }
    EXPECT_EQ(vb::Clipboard::GetText(), longComment() + crLf);

    v.SetStrPos(2);
    {
        ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        MenuPicker edit({"mnuEdit"});
        w.clickRow(v.currentRow(), Qt::RightButton);
        EXPECT_EQ(prompts.texts(), QStringList{"This line is too long to edit here; it is kept as it is."});
    }
    auto *txt = v.findChild<QLineEdit *>(QStringLiteral("txtEdit"));
    ASSERT_TRUE(txt);
    EXPECT_FALSE(txt->isVisible());

    // Moving onto it from an edited line: the edit ends, the line is not opened.
    v.SetStrPos(3);
    {
        MenuPicker edit({"mnuEdit"});
        w.clickRow(v.currentRow(), Qt::RightButton);
    }
    ASSERT_TRUE(txt->isVisible());
    ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    QTest::keyClick(txt, Qt::Key_Up);
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(updates.size(), 1) << "nothing written";
}

TEST(LongLines, QuickSearchFindsTextPastTheShownStart)
{
    ViewWindow w(12);
    CodeView &v = *w.view;
    v.bTitle = 2;
    v.sGrid(QStringLiteral("VB"));
    v.setText(QStringList{QStringLiteral("Private Sub A()"), longComment(), QStringLiteral("End Sub")}.join(crLf));
    auto *lbx = v.findChild<QListWidget *>(QStringLiteral("lbx"));
    ASSERT_TRUE(lbx);
    ScriptedPrompts prompts;
    prompts.answerInput(QStringLiteral("needle"));
    w.typeChar('n');
    ASSERT_EQ(lbx->count(), 1);
    EXPECT_EQ(lbx->item(0)->data(Qt::UserRole).toInt(), 2);
    EXPECT_LT(lbx->item(0)->text().size(), 1200) << "listed as drawn";
}
