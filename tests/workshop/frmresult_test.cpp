/*
 * Tests the result dialog frmResult. Each case shows the dialog modally through DisplayRes and
 * drives it from a zero-delay timer callback while the modal loop runs. It then checks the
 * returned answer, caret and selection, the NewWidth layout, the search hit list, wide mode and
 * the shared addin::bEditScript flag. A five-second watchdog hides any dialog a case leaves open,
 * so a stuck case fails instead of hanging. A ResultDialogHandler installed through
 * ScopedResultDialogHandler answers DisplayRes with no window at all.
 */
#include <addin/codetext.h>
#include <controls/codeview.h>
#include <workshop/frmresult.h>

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using workshop::frmResult;

namespace {

// Shows the dialog modally, runs `act` once it is up and returns DisplayRes's
// answer. A dialog that `act` leaves open fails the test and is hidden.
bool displayWith(frmResult &f, const QString &text, int nStr, const std::function<void()> &act)
{
    // A zero-delay timer can only fire once an event loop runs, here the modal loop inside
    // DisplayRes, so `act` always sees the dialog shown; the reference captures stay valid because
    // DisplayRes blocks until the dialog closes.
    QTimer::singleShot(0, [&] { act(); });
    // Hiding the dialog ends the modal call, so the test continues after recording the failure;
    // isLoaded is checked before Visible is asked.
    QTimer::singleShot(5000, [&] {
        if (f.isLoaded() && f.Visible()) {
            ADD_FAILURE() << "the dialog stayed open";
            f.Hide();
        }
    });
    return f.DisplayRes(text, QStringLiteral("Label"), QStringLiteral("Caption"), nStr);
}

void click(forms::Control &button) { QTest::mouseClick(button.widget(), Qt::LeftButton); }

TEST(frmResult, StartLineSelection)
{
    // The caret goes to the end of line nStr - 1 with nothing selected, so
    // typing cannot replace the line's last character.
    struct Case { const char *what; QString text; int nStr; QString selected; double fontSize; int caret = -1; };
    const Case cases[] = {
        {"line 3 puts the caret at the end of line 2", "ab\r\ncd\r\nef", 3, "", 12, 6},
        {"empty first line selects nothing", "\r\nxy", 2, "", 12},
        {"one-character first line selects nothing", "a\r\nxy", 2, "", 12},
        {"start line beyond the text", "ab\r\ncd", 5, "", 0},
        {"no start line", "ab\r\ncd", 0, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmResult f;
        // Read before display so the cases with fontSize 0 can check that DisplayRes kept the
        // design font size.
        const double designSize = f.txtRes.FontSize();
        // The "<unread>" marker makes a case fail visibly if `act` never ran.
        QString selected = "<unread>";
        double size = 0;
        int caret = -1;
        displayWith(f, c.text, c.nStr, [&] {
            selected = f.txtRes.SelText();
            if (c.caret >= 0)
                caret = f.txtRes.SelStart();
            size = f.txtRes.FontSize();
            click(f.OKButton);
        });
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(caret, c.caret);
        EXPECT_EQ(size, c.fontSize > 0 ? c.fontSize : designSize);
        EXPECT_EQ(f.Caption(), "Caption");
        EXPECT_EQ(f.lblRes.Caption(), "Label");
        // Unloaded per case so each iteration starts from a fresh form.
        f.Unload();
    }
}

TEST(frmResult, ButtonsAndCloseBox)
{
    struct Case { const char *what; std::function<void(frmResult &)> act; bool result; bool editScript; };
    const Case cases[] = {
        {"OK accepts and clears the edit flag", [](frmResult &f) { click(f.OKButton); }, true, false},
        {"Cancel keeps the edit flag", [](frmResult &f) { click(f.CancelButton); }, false, true},
        {"close box", [](frmResult &f) { f.window()->close(); }, false, true},
        {"Edit accepts and sets the edit flag",
         [](frmResult &f) {
             // Made visible before the click so this case does not depend on whether DisplayRes
             // shows the Edit button.
             f.cmdEdit.setVisible(true);
             click(f.cmdEdit);
         },
         true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set true before each case so that Cancel and the close box, which leave it alone, differ
        // from OK, which clears it.
        addin::bEditScript = true;
        frmResult f;
        EXPECT_EQ(displayWith(f, "text", 0, [&] { c.act(f); }), c.result);
        EXPECT_EQ(addin::bEditScript, c.editScript);
        if (c.result) {
            EXPECT_TRUE(f.txtSearch.Visible()) << "every button shows the search box";
            EXPECT_EQ(f.txtRes.Text(), "text") << "the text stays readable after the dialog hid";
        }
        f.Unload();
    }
    // Restores the shared global so later tests start with false.
    addin::bEditScript = false;
}

TEST(frmResult, EditedTextIsReadBack)
{
    frmResult f;
    displayWith(f, "old", 0, [&] {
        f.txtRes.widget()->setFocus();
        QTest::keyClicks(f.txtRes.widget(), "new ");
        click(f.OKButton);
    });
    // Checked with contains, not equality, since where the typed text lands depends on where
    // DisplayRes put the caret.
    EXPECT_TRUE(f.txtRes.Text().contains("new ")) << f.txtRes.Text().toStdString();
    f.Unload();
}

TEST(frmResult, NewWidthLayout)
{
    frmResult f;
    f.NewWidth(false);
    // Geometry is kept in whole pixels of 15 twips.
    EXPECT_NEAR(f.Width(), 11000, 15);
    EXPECT_NEAR(f.Height(), 8000, 15);
    // The OK button sits 800 twips above the bottom edge, and the text box height is the form
    // height minus 1280.
    EXPECT_NEAR(f.OKButton.Top(), f.Height() - 800, 15);
    EXPECT_NEAR(f.OKButton.Left(), 3700, 15);
    EXPECT_NEAR(f.CancelButton.Left(), 5700, 15);
    EXPECT_NEAR(f.txtRes.Width(), 10650, 15);
    EXPECT_NEAR(f.txtRes.Height(), f.Height() - 1280, 15);
    EXPECT_TRUE(f.txtSearch.Visible());
    EXPECT_FALSE(f.isWideMode());
    f.Unload();
    // A form never given NewWidth keeps its design layout, where the search box is hidden.
    frmResult plain;
    EXPECT_FALSE(plain.txtSearch.Visible()) << "no search at design size";
}

TEST(frmResult, SearchListsMatchingLines)
{
    frmResult f;
    f.NewWidth(false);
    // The first four lines take 9, 9, 9 and 7 characters with their CRLFs, so the second "End Sub"
    // starts at offset 34 and its 'n' is at 35.
    const QString text = "Sub A()\r\nEnd Sub\r\nSub B()\r\nx = 1\r\nEnd Sub";
    QStringList entries;
    QString selected;
    bool hitsShown = false;
    displayWith(f, text, 0, [&] {
        // "end" finds both "End Sub" lines, so the search ignores case.
        QTest::keyClicks(f.txtSearch.widget(), "end");
        QTest::keyClick(f.txtSearch.widget(), Qt::Key_Return);
        hitsShown = f.lstTitle.Visible();
        for (int i = 0; i < f.lstTitle.ListCount(); ++i)
            entries << f.lstTitle.List(i);
        // Index 1 is the second hit; Return on the list jumps to it and hides the list.
        f.lstTitle.setListIndex(1);
        QTest::keyClick(f.lstTitle.widget(), Qt::Key_Return);
        selected = QString::number(f.txtRes.SelStart()) + ":" + f.txtRes.SelText();
        EXPECT_FALSE(f.lstTitle.Visible());
        click(f.OKButton);
    });
    EXPECT_TRUE(hitsShown);
    EXPECT_EQ(entries, QStringList({"End Sub", "End Sub"}));
    // The second hit's line starts at 35 (1-based): the caret goes to 35 (0-based).
    EXPECT_EQ(selected, "35:n");
    f.Unload();
}

TEST(frmResult, SearchEdgeCases)
{
    struct Case { const char *what; QString text; QString word; QStringList entries; bool shown; };
    // The last-line hit lists "prefix needle and" rather than the whole line; an empty word leaves
    // the list hidden, while a word with no hit shows it empty.
    const Case cases[] = {
        {"hit on the last line", "a\r\nprefix needle and more", "NEEDLE", {"prefix needle and"}, true},
        {"empty word does nothing", "abc", "", {}, false},
        {"no hit shows an empty list", "abc", "zz", {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmResult f;
        f.NewWidth(false);
        QStringList entries;
        bool shown = false;
        displayWith(f, c.text, 0, [&] {
            QTest::keyClicks(f.txtSearch.widget(), c.word);
            QTest::keyClick(f.txtSearch.widget(), Qt::Key_Return);
            shown = f.lstTitle.Visible();
            for (int i = 0; i < f.lstTitle.ListCount(); ++i)
                entries << f.lstTitle.List(i);
            if (shown) {
                // Escape is tried only when the list is shown, since it is what hides it.
                QTest::keyClick(f.lstTitle.widget(), Qt::Key_Escape);
                EXPECT_FALSE(f.lstTitle.Visible());
                EXPECT_TRUE(f.Visible()) << "Escape only hides the hit list";
            }
            click(f.CancelButton);
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(entries, c.entries);
        f.Unload();
    }
}

TEST(frmResult, WideModeShowsRawLinesAndOpensLinks)
{
    frmResult f;
    f.NewWidth(true);
    EXPECT_TRUE(f.isWideMode());
    EXPECT_NEAR(f.lstTempl.Width(), 10650, 15);
    QStringList opened;
    // The replacement records link targets instead of opening them.
    f.openLink = [&](const QString &target) { opened << target; };
    const QString text = "Result\r\n<HREF=https://example.org/doc>\r\nplain";
    displayWith(f, text, 0, [&] {
        EXPECT_TRUE(f.lstTempl.Visible());
        // ListCount is 3 and List(2) is the HREF line, so the code view numbers its lines from 1.
        EXPECT_EQ(f.lstTempl.ListCount(), 3);
        EXPECT_EQ(f.lstTempl.List(2), "<HREF=https://example.org/doc>");
        controls::CodeView *view = f.lstTempl.view();
        EXPECT_TRUE(f.lstTempl.NoEsc);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_TRUE(f.Visible()) << "Escape is ignored in the code view";
        // The view's double click on its current line.
        f.lstTempl.SetStrPos(2);
        Q_EMIT view->DblClick();
        f.lstTempl.SetStrPos(3);
        Q_EMIT view->DblClick();
        click(f.OKButton);
    });
    EXPECT_EQ(opened, QStringList{"https://example.org/doc"});
    // Wide mode shows the text in lstTempl, so txtRes stays empty.
    EXPECT_EQ(f.txtRes.Text(), "") << "wide mode leaves the text box alone";
    f.Unload();
}

// A handler answers DisplayRes without showing the dialog.
struct FixedAnswer : workshop::ResultDialogHandler {
    workshop::ResultAnswer given;
    QStringList seen;
    explicit FixedAnswer(workshop::ResultAnswer a) : given(a) {}
    workshop::ResultAnswer answer(const QString &caption, const QString &label, const QString &text) override
    {
        // Stored in caption, label, text order so the test can check that DisplayRes passes its
        // arguments to the handler unswapped.
        seen = {caption, label, text};
        return given;
    }
};

TEST(frmResult, HandlerAnswersWithoutShowing)
{
    using workshop::ResultAnswer;
    const struct {
        ResultAnswer answer;
        bool accepted;
        bool editScript;
    } cases[] = {{ResultAnswer::OK, true, false}, {ResultAnswer::Cancel, false, true}, {ResultAnswer::Edit, true, true}};
    for (const auto &c : cases) {
        FixedAnswer handler(c.answer);
        frmResult f;
        addin::bEditScript = true;
        {
            // The handler answers only inside this block; the scope object removes it when the
            // block ends.
            workshop::ScopedResultDialogHandler scoped(handler);
            EXPECT_EQ(f.DisplayRes("text", "Label", "Caption", 0), c.accepted);
        }
        // The handler answered, so the form was never shown.
        EXPECT_FALSE(f.Visible());
        EXPECT_EQ(addin::bEditScript, c.editScript) << "Cancel leaves the flag as it was";
        EXPECT_EQ(handler.seen, QStringList({"Caption", "Label", "text"}));
        f.Unload();
    }
    addin::bEditScript = false;
}

} // namespace
