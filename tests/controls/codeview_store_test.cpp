// CodeView through its public members: text in and out, tree items, List,
// getValue, ReplaceItem, the loader's stop rule and TextDone.
#include <controls/codeview.h>

#include <qtprinters.h>

#include <tempdir.h>

#include <QPixmap>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

using controls::CodeView;

namespace {

const QString crLf = QStringLiteral("\r\n");

QString lines(const QStringList &list, bool finalCrLf = true)
{
    return list.join(crLf) + (finalCrLf ? crLf : QString());
}

QStringList numbered(const QString &prefix, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out.append(prefix + QString::number(i));
    return out;
}

QStringList listed(const CodeView &box)
{
    QStringList out;
    for (int i = 1; i <= box.ListCount(); ++i)
        out.append(box.List(i));
    return out;
}

} // namespace

TEST(CodeViewStore, TextInAndOut)
{
    CodeView box;
    QSignalSpy done(&box, &CodeView::TextDone);
    box.setText(QStringLiteral("a") + crLf + QStringLiteral("b"));
    EXPECT_EQ(box.ListCount(), 2);
    EXPECT_EQ(box.Text(), lines({"a", "b"})) << "every line ends in CR LF, the last too";
    EXPECT_EQ(box.ListIndex(), 1);
    EXPECT_EQ(done.count(), 1);

    box.setText(lines({"If a Then", "x = 1", "End If"}));
    EXPECT_EQ(box.ListCount(), 3);
    EXPECT_EQ(box.List(1), QStringLiteral("If a Then"));
    EXPECT_EQ(box.List(0), QString());
    EXPECT_EQ(box.List(4), QString());

    box.setText(QString());
    EXPECT_EQ(box.ListCount(), 0);
    EXPECT_EQ(box.ListIndex(), 0);
    EXPECT_EQ(box.getValue(), QString());
}

TEST(CodeViewStore, TreeItemsThroughAddItemAndText)
{
    CodeView box;
    box.sGrid(QStringLiteral("tree"));
    box.AddItem(QStringLiteral("Name"));
    box.AddItem(QStringLiteral("+Name"));
    box.AddItem(QStringLiteral("++Name"));
    EXPECT_EQ(listed(box), (QStringList{"Name", "Name", "Name"}));
    box.Clear();
    EXPECT_EQ(box.ListCount(), 0);

    // Still tree mode after Clear: Text goes through AddItem.
    box.setText(QStringLiteral("Root") + crLf + QStringLiteral("+Child"));
    EXPECT_EQ(listed(box), (QStringList{"Root", "Child"}));

    CodeView locator;
    locator.AddTreeItem(QChar(3) + QStringLiteral("(0!)") + QChar(2) + QStringLiteral("Form1"), 33, false);
    EXPECT_EQ(locator.List(1), QStringLiteral("(0!)Form1"));
}

TEST(CodeViewStore, GetValueWithoutMarksIsTheCurrentLine)
{
    CodeView box;
    box.setText(lines({"one", "two", "three"}));
    EXPECT_EQ(box.getValue(), QStringLiteral("one"));
    box.SetStrPos(3);
    EXPECT_EQ(box.ListIndex(), 3);
    EXPECT_EQ(box.getValue(), QStringLiteral("three"));
}

TEST(CodeViewStore, SetStrPosIgnoresLinesOutside)
{
    CodeView box;
    box.setText(lines(numbered("x", 50)));
    box.SetStrPos(30);
    EXPECT_EQ(box.ListIndex(), 30);
    EXPECT_EQ(box.topLine(), 28);
    EXPECT_EQ(box.currentRow(), 3);
    box.SetStrPos(0);
    box.SetStrPos(51);
    EXPECT_EQ(box.ListIndex(), 30);
    box.GoHome();
    EXPECT_EQ(box.ListIndex(), 1);
    EXPECT_EQ(box.verticalBar()->value(), 0);
}

TEST(CodeViewStore, ReplaceItemShiftsFollowingLevels)
{
    CodeView box;
    box.sGrid(QStringLiteral("VB"));
    box.setText(lines({"Sub A()", "x = 1", "y = 2", "End Sub"}));
    box.SetStrPos(2);
    box.ReplaceItem(2, QStringLiteral("If a Then"));
    EXPECT_EQ(box.List(2), QStringLiteral("If a Then"));
    // The view reads levels through its text; check the next appended line.
    EXPECT_EQ(box.Text(), lines({"Sub A()", "If a Then", "y = 2", "End Sub"}));
}

TEST(CodeViewStore, LoaderStopsAfterAProcedureEnd)
{
    const QString text = lines({"Sub A()", "x", "End Sub", "Sub B()", "y", "End Sub", "Sub C()"});
    struct Case {
        const char *what;
        bool allProc;
        int title;
        bool noColor;
        int count;
    };
    const Case cases[] = {
        {"stops after the first", false, 0, false, 3},
        {"AllProcText lets one pass", true, 0, false, 6},
        {"bTitle loads all", false, 1, false, 7},
        {"noColor loads all", false, 0, true, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CodeView box;
        box.bTitle = c.title;
        box.noColor = c.noColor;
        box.AllProcText(c.allProc);
        box.setText(text);
        EXPECT_EQ(box.ListCount(), c.count);
    }
    // The once-flag is used up by the load that passed an end.
    CodeView box;
    box.AllProcText(true);
    box.setText(text);
    box.setText(text);
    EXPECT_EQ(box.ListCount(), 3);
}

TEST(CodeViewStore, TextDuringALoadReplacesIt)
{
    CodeView box;
    QSignalSpy done(&box, &CodeView::TextDone);
    QTimer::singleShot(0, &box, [&] { box.setText(lines(numbered("new", 5))); });
    box.setText(lines(numbered("old", 200)));
    EXPECT_EQ(listed(box), numbered("new", 5));
    EXPECT_EQ(done.count(), 1);
}

TEST(CodeViewStore, ClearThenTextDuringALoad)
{
    CodeView box;
    QSignalSpy done(&box, &CodeView::TextDone);
    QTimer::singleShot(0, &box, [&] {
        box.Clear();
        box.setText(lines(numbered("decl", 3)));
        EXPECT_EQ(box.ListCount(), 0) << "queued behind the running loop, not nested";
    });
    box.setText(lines(numbered("old", 200)));
    EXPECT_EQ(listed(box), numbered("decl", 3));
    EXPECT_EQ(done.count(), 1);
}

TEST(CodeViewStore, ClearDuringALoadAbandonsIt)
{
    CodeView box;
    QSignalSpy done(&box, &CodeView::TextDone);
    QTimer::singleShot(0, &box, [&] { box.Clear(); });
    box.setText(lines(numbered("old", 200)));
    EXPECT_EQ(box.ListCount(), 0);
    EXPECT_EQ(done.count(), 0);
    EXPECT_FALSE(box.isLoading());
    EXPECT_TRUE(box.verticalBar()->isEnabled()) << "the scroll bars are back on";
    box.setText(lines({"a"}));
    EXPECT_EQ(done.count(), 1);
}

TEST(CodeViewStore, QueuedTextKeepsTheSwitchesItWasSetWith)
{
    CodeView box;
    const QString procs = lines({"Sub A()", "End Sub", "Sub B()", "End Sub", "Sub C()"});
    QTimer::singleShot(0, &box, [&] {
        box.AllProcText(true);
        box.noColor = true;
        box.setText(procs);
        box.noColor = false;
        box.AllProcText(false);
    });
    box.setText(lines(numbered("old", 100)));
    // noColor was set: every line stored raw, nothing stops the load.
    EXPECT_EQ(box.ListCount(), 5);
    EXPECT_EQ(box.List(1), QStringLiteral("Sub A()"));
}

TEST(CodeViewStore, TextDoneHandlerMayLoadAgain)
{
    CodeView box;
    int done = 0;
    QObject::connect(&box, &CodeView::TextDone, &box, [&] {
        if (++done == 1)
            box.setText(lines({"second"}));
    });
    box.setText(lines(numbered("first", 30)));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(listed(box), QStringList{"second"});
}

TEST(CodeViewStore, GridModeAndIcons)
{
    CodeView box;
    box.sGrid(QStringLiteral("|2000,4000"));
    box.AddItem(QStringLiteral("If a|b"));
    EXPECT_EQ(box.List(1), QStringLiteral("If a|b"));
    EXPECT_EQ(box.AddIcon(QStringLiteral("/nonexistent/picture.bmp")), 0);
    EXPECT_EQ(box.AddIcon(QString()), 0);
}

TEST(CodeViewStore, PropertiesAndEndState)
{
    CodeView box;
    QSignalSpy changed(&box, &CodeView::propertyChanged);
    EXPECT_EQ(box.BackColor(), 0x8000000FL);
    box.setBackColor(0xFF);
    EXPECT_EQ(box.BackColor(), 0xFF);
    box.HScroll(false);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(box.horizontalBar()->isVisibleTo(&box));
    box.setText(QStringLiteral("a"));
    EXPECT_TRUE(box.horizontalBar()->isVisibleTo(&box)) << "a load switches the bar back on";
    box.Clear();
    box.AddStr(QStringLiteral("End Sub"));
    EXPECT_TRUE(box.GetEndState());
    box.AddStr(QStringLiteral("x"));
    EXPECT_FALSE(box.GetEndState());
    box.yesColor = true;
    box.sGrid(QStringLiteral("VB"));
    EXPECT_FALSE(box.yesColor) << "sGrid turns analysis back on";
}

TEST(CodeViewStore, AddIconNumbersPicturesFromOne)
{
    testsupport::TempDir dir;
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.file(QStringLiteral("a.bmp")), "BMP"));
    CodeView box;
    // A name in another case still finds the file, as project paths do.
    EXPECT_EQ(box.AddIcon(dir.path() + QStringLiteral("A.BMP")), 1);
    EXPECT_EQ(box.AddIcon(dir.path() + QStringLiteral("a.bmp")), 2);
    EXPECT_EQ(box.AddIcon(dir.path() + QStringLiteral("missing.bmp")), 0);
    EXPECT_EQ(box.AddIcon(dir.path() + QStringLiteral("b.bmp")), 0);
}
