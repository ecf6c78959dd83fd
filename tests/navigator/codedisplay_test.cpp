// The procedure list, the search-hit list and the code view agree after every
// key: the highlighted entry, the current entry and the shown code, also when
// keys come faster than the view is filled (the fill lets events run), and the
// labels over the code view show only what it shows.
#include "searchfixture.h"

#include <vbide/codepane.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>

#include <functional>

namespace {

const QStringList AboutLines{
    "Option Explicit",                         // 1
    "Private Sub cmdOK_Click()",               // 2
    "    lblNote.Caption = \"closing\"",       // 3
    "    Unload Me",                           // 4
    "End Sub",                                 // 5
    "Private Sub Form_Load()",                 // 6
    "    lblNote.Caption = \"ready\"",         // 7
    "    lblVersion.Caption = App.Major",      // 8
    "End Sub",                                 // 9
};

class CodeDisplay : public searchtest::NavigatorSearch {
protected:
    vbide::CodeModule *about = nullptr;

    void SetUp() override
    {
        NavigatorSearch::SetUp();
        about = addComponent(project, vbide::ComponentType::VBForm, "frmAbout", AboutLines)->CodeModule();
        showAndActivate();
    }
    QListView *listView() { return static_cast<QListView *>(f.lbxProc->widget()); }
    QList<int> highlighted()
    {
        QList<int> rows;
        for (const QModelIndex &item : listView()->selectionModel()->selectedIndexes())
            rows << item.row();
        return rows;
    }
    QString viewLine() { return f.txtCode.List(f.txtCode.ListIndex()).trimmed(); }
    // Presses one key on the list; the keys after it come while the entry it
    // moves to is shown (typed faster than the view fills).
    void typeFast(const QList<Qt::Key> &keys)
    {
        QWidget *view = listView();
        view->setFocus();
        const std::function<void()> click = f.lbxProc->onClick;
        bool queued = false;
        f.lbxProc->onClick = [&] {
            if (!std::exchange(queued, true))
                for (int i = 1; i < keys.size(); ++i)
                    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                        QCoreApplication::postEvent(view, new QKeyEvent(type, keys[i], Qt::NoModifier,
                                                                        keys[i] == Qt::Key_Return ? "\r" : ""));
            click();
        };
        QTest::keyClick(view, keys.first());
        f.lbxProc->onClick = click;
        QCoreApplication::processEvents();
    }
};

} // namespace

// Down Down in a component's list: the second Down is taken while the first
// entry is shown.
TEST_F(CodeDisplay, ProcedureListHighlightCurrentEntryAndViewAgree)
{
    choose("frmAbout");
    ASSERT_EQ(entries(), QStringList({" Declarations", "Private Sub cmdOK_Click()", "Private Sub Form_Load()"}));
    f.lbxProc->setListIndex(0);
    typeFast({Qt::Key_Down, Qt::Key_Down});
    EXPECT_EQ(f.lbxProc->ListIndex(), 2);
    EXPECT_EQ(highlighted(), QList<int>{2});
    EXPECT_EQ(f.lblSub.Caption(), " Private Sub Form_Load()");
    EXPECT_EQ(viewLine(), "Private Sub Form_Load()");
}

// In the hits of a search the view sits on the hit's own line after every
// key, and Enter takes the IDE's window to it, however fast the keys come.
TEST_F(CodeDisplay, SearchHitsKeepTheViewOnTheHitLine)
{
    struct Case {
        const char *keys;
        QList<Qt::Key> typed;
    };
    const Case cases[] = {
        {"Down Down", {Qt::Key_Down, Qt::Key_Down}},
        {"Down Down Enter", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}},
    };
    f.optFndAll.setValue(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        about->CodePane()->SetSelection(1, 1, 1, 1);
        search("Caption");
        ASSERT_EQ(entries(), QStringList({"frmAbout:    001   lblNote.Caption = \"closing\"",
                                          "frmAbout:    002   lblNote.Caption = \"ready\"",
                                          "frmAbout:    003   lblVersion.Caption = App.Major",
                                          "frmMain:    001   lblTotal.Caption = Total(2)"}));
        ASSERT_EQ(f.lbxProc->ListIndex(), 0);
        typeFast(c.typed);
        EXPECT_EQ(f.lbxProc->ListIndex(), 2);
        EXPECT_EQ(highlighted(), QList<int>{2});
        EXPECT_EQ(f.lblSub.Caption(), " Private Sub Form_Load()");
        EXPECT_EQ(viewLine(), "lblVersion.Caption = App.Major") << "not the procedure's first line";
        if (c.typed.contains(Qt::Key_Return)) {
            int line = 0, column = 0, endLine = 0, endColumn = 0;
            about->CodePane()->GetSelection(line, column, endLine, endColumn);
            EXPECT_EQ(line, 8);
        }
    }
}

// After a jump the row over the code view names the procedure the view shows, and beside it
// the IDE line last read there: the text a bookmark takes, nothing older.
TEST_F(CodeDisplay, LabelsOverTheViewShowOnlyWhatItShows)
{
    about->CodePane()->Show();
    about->CodePane()->SetSelection(1, 1, 1, 1);
    choose("frmAbout");
    f.lbxProc->setListIndex(2);
    listView()->setFocus();
    QTest::keyClick(listView(), Qt::Key_Return);
    int line = 0, column = 0, endLine = 0, endColumn = 0;
    about->CodePane()->GetSelection(line, column, endLine, endColumn);
    ASSERT_EQ(line, 6) << "the jump went to the procedure";
    EXPECT_EQ(f.lblSub.Caption(), " Private Sub Form_Load()");

    f.AddBookmark();
    ASSERT_EQ(f.history.iBookmarkCount, 1);
    EXPECT_TRUE(f.history.sBookmark[0].startsWith(f.Label5.Caption() + QString(160, u' ')))
        << "the line shown beside the procedure is the bookmark's";
}
