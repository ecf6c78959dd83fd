// A list box with check boxes (Style 1): check marks by code and by the user, ItemCheck,
// item data following sorted items.

#include <forms/controls.h>
#include <forms/form.h>

#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class frmChecks : public forms::Form {
public:
    frmChecks() : Form(QStringLiteral("frmChecks")) {}
    forms::ListBox lstCheck{this, QStringLiteral("lstCheck")};
    QList<int> checked;

protected:
    void build() override
    {
        lstCheck.setStyle(1);
        lstCheck.setSorted(true);
        lstCheck.Move(0, 0, 3000, 3000);
        lstCheck.onItemCheck = [this](int Item) { checked << Item; };
    }
};

} // namespace

TEST(CheckList, MarksByCodeAndByTheUser)
{
    frmChecks f;
    f.Show();
    for (const char *item : {"b", "a", "c"}) {
        f.lstCheck.AddItem(QString::fromLatin1(item));
        f.lstCheck.setItemData(f.lstCheck.NewIndex(), item[0]);
    }
    EXPECT_EQ(f.lstCheck.ItemData(0), 'a') << "item data follows its item";
    EXPECT_EQ(f.lstCheck.SelCount(), 0);

    f.lstCheck.setSelected(2, true);
    f.lstCheck.setSelected(2, true);
    EXPECT_EQ(f.checked, QList<int>{2}) << "ItemCheck only for a change";
    EXPECT_TRUE(f.lstCheck.Selected(2));
    EXPECT_EQ(f.lstCheck.ListIndex(), -1) << "a check mark is not the current row";

    auto *view = qobject_cast<QListView *>(f.lstCheck.widget());
    ASSERT_TRUE(view);
    f.lstCheck.setListIndex(0);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(f.lstCheck.Selected(0));
    EXPECT_EQ(f.checked, (QList<int>{2, 0}));
    EXPECT_EQ(f.lstCheck.SelCount(), 2);
    f.lstCheck.Clear();
    EXPECT_EQ(f.lstCheck.SelCount(), 0);
    f.Unload();
}
