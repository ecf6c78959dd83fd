#include "browserproject.h"
#include "copydialogfixture.h"

#include <workshop/frmresult.h>

#include <qtprinters.h>

using namespace toolstest;

namespace {

// Answers the preview of the procedures to delete and keeps what it showed.
class Preview : public workshop::ResultDialogHandler {
public:
    explicit Preview(workshop::ResultAnswer answer) : m_answer(answer) {}
    workshop::ResultAnswer answer(const QString &caption, const QString &label, const QString &text) override
    {
        shown << caption + u'|' + label;
        this->text = text;
        return m_answer;
    }
    QStringList shown;
    QString text;

private:
    workshop::ResultAnswer m_answer;
};

class OrphanHandlers : public CopyDialog {
protected:
    // Makes the header entry the choice, which lists the orphans.
    QStringList listOrphans()
    {
        clickRow(f.lstComp, 0);
        click(f.cmdAdd);
        return items(f.lstProp);
    }
    void checkAll()
    {
        for (int i = 0; i < f.lstProp.ListCount(); ++i)
            toggleCheck(f.lstProp, i);
    }
};

const QString sourceOrphans[] = {"Private Sub cmdOld_Click() ", "Private Sub mObj_Changed()"};

} // namespace

TEST_F(OrphanHandlers, OnlyPrivateSubsOfNoControlAreListed)
{
    QStringList listed, filtered;
    open("frmSource", [&] {
        listed = listOrphans();
        EXPECT_FALSE(f.cmdUnused.Enabled());
        for (int i = 0; i < f.lstProp.ListCount(); ++i)
            EXPECT_FALSE(f.lstProp.Selected(i)) << "orphans are listed unchecked";
        filter("txt");
        clickRow(f.lstAdd, 0);
        filtered = items(f.lstProp);
        click(f.CancelButton);
    });
    // Not listed: Form_Load, handlers of controls and menus and of array elements, Text1_Change
    // (Text10 exists), the continued DoWork header and the Public cmdGone_Click.
    EXPECT_EQ(listed, QStringList(std::begin(sourceOrphans), std::end(sourceOrphans)));
    EXPECT_EQ(filtered, listed) << "the filter does not change the orphans";
}

TEST_F(OrphanHandlers, CheckedProceduresArePreviewedAndDeletedBottomFirst)
{
    Preview preview(workshop::ResultAnswer::OK);
    workshop::ScopedResultDialogHandler answering(preview);
    const QString before = shop.code("frmSource");
    QStringList after;
    open("frmSource", [&] {
        listOrphans();
        checkAll();
        EXPECT_TRUE(f.cmdUnused.Enabled());
        click(f.cmdUnused);
        EXPECT_FALSE(f.cmdUnused.Enabled());
        after = items(f.lstProp);
        click(f.CancelButton);
    });
    EXPECT_EQ(preview.shown, QStringList{"Deleting unusable events|Events for deleting..."});
    EXPECT_EQ(preview.text, "Private Sub cmdOld_Click() ' gone\r\n    Beep\r\nEnd Sub\r\n\r\n\r\n"
                            "Private Sub mObj_Changed()\r\n    Beep\r\nEnd Sub\r\n");
    EXPECT_TRUE(after.isEmpty()) << "the listing is refreshed";
    QString expected = before;
    expected.remove("Private Sub cmdOld_Click() ' gone\r\n    Beep\r\nEnd Sub\r\n");
    expected.remove("Private Sub mObj_Changed()\r\n    Beep\r\nEnd Sub\r\n");
    EXPECT_EQ(shop.code("frmSource"), expected) << "only those, the blank lines between stay";

    shop.saveAndReopen();
    EXPECT_EQ(shop.code("frmSource"), expected);
    EXPECT_FALSE(shop.fileText("frmSource.frm").contains("cmdOld_Click"));
    EXPECT_TRUE(shop.fileText("frmSource.frm").contains("Begin VB.CommandButton cmdOK"));
}

TEST_F(OrphanHandlers, CancelledPreviewDeletesNothing)
{
    Preview preview(workshop::ResultAnswer::Cancel);
    workshop::ScopedResultDialogHandler answering(preview);
    const QString before = shop.code("frmSource");
    open("frmSource", [&] {
        listOrphans();
        toggleCheck(f.lstProp, 1);
        click(f.cmdUnused);
        click(f.CancelButton);
    });
    EXPECT_EQ(preview.text, "Private Sub mObj_Changed()\r\n    Beep\r\nEnd Sub\r\n");
    EXPECT_EQ(shop.code("frmSource"), before);
    EXPECT_FALSE(shop.component("frmSource")->isDirty());
}

TEST_F(OrphanHandlers, UserControlKeepsItsOwnEvents)
{
    QStringList listed;
    open("ucBox", [&] {
        listed = listOrphans();
        click(f.CancelButton);
    });
    EXPECT_EQ(listed, (QStringList{"Private Sub lblGone_Click()", "Private Sub lblOld_Click()"}));
}

TEST_F(OrphanHandlers, ProceduresTheCodeCallsAreNoHandlers)
{
    // DO_lblXClick and Go_Refresh look like handlers of the objects DO and Go, but lblX_Click
    // calls them; names in comments, in texts, inside the procedure itself or in another
    // module (clsItem), which cannot call a Private Sub, are no calls.
    QStringList listed;
    open("ucBox", [&] {
        listed = listOrphans();
        click(f.CancelButton);
    });
    EXPECT_FALSE(listed.contains("Private Sub DO_lblXClick()"));
    EXPECT_FALSE(listed.contains("Private Sub Go_Refresh(ByVal n As Long)"));
    EXPECT_TRUE(listed.contains("Private Sub lblOld_Click()"));
    EXPECT_TRUE(listed.contains("Private Sub lblGone_Click()"));
}

TEST(OrphanHandlersOfABrowser, WithEventsAndInterfaceProceduresAreNoOrphans)
{
    // Deleting IReportForm_Init would leave the interface unimplemented, and the
    // moVBProject procedures are what the form does when the project object fires.
    BrowserProject browser;
    tools::frmEdit f;
    f.txtName.setText("frmBrowse");
    QStringList listed;
    whileShown(f, [&] { f.Display(browser.component("frmBrowse")); }, [&] {
        clickRow(f.lstComp, 0);
        click(f.cmdAdd);
        listed = items(f.lstProp);
        click(f.CancelButton);
    });
    f.Unload();
    EXPECT_EQ(listed, QStringList{"Private Sub cmdGone_Click()"}) << "the array's cmdPath_Click is no orphan either";
}
