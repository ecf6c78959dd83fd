// Rows that list boxes share: copied from list to list without copying their
// texts, changed in one list without changing the other, kept while a list
// shows them; removing ranges and finding an item by the start of its text.
#include "textrows.h"

#include <forms/forms.h>
#include <runtime/vberror.h>

#include <gtest/gtest.h>

namespace {

class frmLists : public forms::Form {
public:
    frmLists() : Form(QStringLiteral("frmLists")) {}
    forms::ListBox lstSource{this, QStringLiteral("lstSource")};
    forms::ListBox lstSaved{this, QStringLiteral("lstSaved")};
    forms::ListBox lstBack{this, QStringLiteral("lstBack")};

protected:
    void build() override
    {
        Move(0, 0, 6000, 4000);
        lstSource.Move(120, 120, 1800, 1800);
        lstSource.setSorted(true);
        lstSaved.Move(2040, 120, 1800, 1800);
        lstBack.Move(3960, 120, 1800, 1800);
        lstBack.setSorted(true);
    }
};

QStringList listed(const forms::ListBox &list)
{
    QStringList items;
    for (int i = 0; i < list.ListCount(); ++i)
        items << list.List(i) + u'=' + QString::number(list.ItemData(i));
    return items;
}

class ListRowsTest : public ::testing::Test {
protected:
    void SetUp() override { f.Show(); }
    void TearDown() override { f.Unload(); }
    frmLists f;
};

TEST_F(ListRowsTest, CopiesShareTheRowsAndChangeOnTheirOwn)
{
    auto rows = std::make_shared<TextRows>(QStringList{"c", "a", "b"}, 10);
    std::weak_ptr<const forms::ListRows> kept = rows;
    f.lstSource.AddItem("own");
    f.lstSource.setItemData(f.lstSource.NewIndex(), 7);
    f.lstSource.AddRows(std::move(rows));
    ASSERT_EQ(listed(f.lstSource), QStringList({"a=11", "b=12", "c=10", "own=7"}));

    f.lstSaved.AddItemsFrom(f.lstSource, 1, 3);
    EXPECT_EQ(listed(f.lstSaved), QStringList({"b=12", "c=10", "own=7"}));
    int row = -1;
    EXPECT_EQ(f.lstSaved.SharedRows(0, &row), f.lstSource.SharedRows(1));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(f.lstSaved.SharedRows(2), nullptr) << "an item of its own is copied";

    f.lstSaved.setItemData(0, 42);
    f.lstSaved.setList(1, "changed");
    EXPECT_EQ(listed(f.lstSaved), QStringList({"b=42", "changed=10", "own=7"}));
    EXPECT_EQ(listed(f.lstSource), QStringList({"a=11", "b=12", "c=10", "own=7"}));

    f.lstBack.AddItemsFrom(f.lstSaved, 0, 3);
    EXPECT_EQ(listed(f.lstBack), QStringList({"b=42", "changed=10", "own=7"}));
    f.lstBack.AddItemsFrom(f.lstSource, 0, 4);
    EXPECT_EQ(listed(f.lstBack), QStringList({"a=11", "b=42", "b=12", "c=10", "changed=10", "own=7", "own=7"}))
        << "copies into a sorted list with items find their places as AddItem's";

    f.lstSource.Clear();
    f.lstSaved.Clear();
    EXPECT_FALSE(kept.expired()) << "lstBack still shows rows of the block";
    f.lstBack.RemoveItems(0, 4);
    EXPECT_EQ(listed(f.lstBack), QStringList({"changed=10", "own=7", "own=7"}));
    EXPECT_TRUE(kept.expired()) << "no list shows a row of it";
}

TEST_F(ListRowsTest, RowsAppendToAnUnsortedListInTheirOrder)
{
    f.lstSaved.AddItem("first");
    f.lstSaved.AddRows(std::make_shared<TextRows>(QStringList{"c", "", "a"}));
    EXPECT_EQ(listed(f.lstSaved), QStringList({"first=0", "c=0", "=1", "a=2"}));
    f.lstSaved.setSorted(true);
    f.lstSaved.AddItem("b");
    EXPECT_EQ(f.lstSaved.NewIndex(), 4) << "rows added unsorted count as blank";
}

TEST_F(ListRowsTest, RemovingRangesAndFindingByTheStartOfTheText)
{
    f.lstSaved.AddItem("+()+one");
    f.lstSaved.AddRows(std::make_shared<TextRows>(QStringList{"x", "+()+shared", "y"}));
    f.lstSaved.AddItem("+()+two");
    f.lstSaved.AddItem("z");
    EXPECT_EQ(f.lstSaved.FindPrefixed(u"+()+"), 0);
    EXPECT_EQ(f.lstSaved.FindPrefixed(u"+()+", 1), 2);
    EXPECT_EQ(f.lstSaved.FindPrefixed(u"+()+", 3), 4);
    EXPECT_EQ(f.lstSaved.FindPrefixed(u"+()+", 5), -1);
    EXPECT_EQ(f.lstSaved.FindPrefixed(u"+()+one!"), -1);

    f.lstSaved.setListIndex(2);
    f.lstSaved.RemoveItems(1, 3);
    EXPECT_EQ(listed(f.lstSaved), QStringList({"+()+one=0", "+()+two=0", "z=0"}));
    EXPECT_EQ(f.lstSaved.ListIndex(), -1) << "the current item went";
    f.lstSaved.RemoveItems(3, 0);
    for (auto [first, count] : {std::pair{2, 2}, std::pair{-1, 1}, std::pair{0, -1}}) {
        try {
            f.lstSaved.RemoveItems(first, count);
            ADD_FAILURE() << "no error for " << first << ", " << count;
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
    EXPECT_EQ(f.lstSaved.ListCount(), 3);
}

} // namespace
