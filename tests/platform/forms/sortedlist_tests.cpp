// Sorted list and combo boxes: the order, NewIndex and ItemData of tricky items
// (case, accents, Windows-1252 characters, digits, blanks, duplicates, long tails);
// a list box filled with its view held back shows the same as one filled item by item.

#include "gallery.h"
#include "textrows.h"

#include <QApplication>
#include <QListView>
#include <gtest/gtest.h>

#include <optional>

using namespace forms;

namespace {

// Items added one by one to an empty sorted list, in this order.
const QStringList trickyItems{
    QStringLiteral("apple"), QStringLiteral("Apple"), QStringLiteral("APPLE"),
    QStringLiteral("\u00C4pfel"), QStringLiteral("zebra"), QStringLiteral("\u00E9clair"),
    QStringLiteral("Eclair"), QStringLiteral("\u00DF"), QStringLiteral("\u20ACuro"),
    QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("1 0"), QStringLiteral(" lead"),
    QString(), QStringLiteral("\ttab"), QStringLiteral("a_b"), QStringLiteral("ab"),
    QStringLiteral("a b"), QStringLiteral("a1"), QStringLiteral("a\u00A0b"),
    QStringLiteral("\u0152uvre"), QStringLiteral("\u0153uvre"), QStringLiteral("\u00B2"),
    QStringLiteral("\U0001F600"), QStringLiteral("apple"), QStringLiteral("a"),
    QStringLiteral("A"), QStringLiteral("Zebra"), QStringLiteral("~"), QStringLiteral("!"),
    QStringLiteral("a") + QString(160, u' ') + QStringLiteral(" +|3"),
    QStringLiteral("a") + QString(160, u' ') + QStringLiteral(" +|12"),
    QStringLiteral("Public Sub Main()"), QStringLiteral("public sub main()"),
    QStringLiteral("\u0160ta"), QStringLiteral("\u0161ta"), QStringLiteral("\u0178"),
    QStringLiteral("\u00FF"), QStringLiteral("\u2018q"), QStringLiteral("0"), QStringLiteral("00"),
};

QStringList listed(const ListControl &list)
{
    QStringList items;
    for (int i = 0; i < list.ListCount(); ++i)
        items << list.List(i);
    return items;
}

class SortedListTest : public ::testing::Test {
protected:
    void SetUp() override { f.Show(); }
    frmGallery f;
};

const QString tail3 = QStringLiteral("a") + QString(160, u' ') + QStringLiteral(" +|3");
const QString tail12 = QStringLiteral("a") + QString(160, u' ') + QStringLiteral(" +|12");

// Blanks (by code), punctuation and other signs (by code), digits, then letters
// without case (by their lower-case code); equal items keep their order of arrival.
const QStringList trickyOrder{
    QString(), QStringLiteral("\ttab"), QStringLiteral(" lead"), QStringLiteral("!"),
    QStringLiteral("~"), QStringLiteral("\u00B2"), QStringLiteral("\u2018q"),
    QStringLiteral("\u20ACuro"), QStringLiteral("\U0001F600"), QStringLiteral("0"),
    QStringLiteral("00"), QStringLiteral("1 0"), QStringLiteral("10"), QStringLiteral("9"),
    QStringLiteral("a"), QStringLiteral("A"), tail12, tail3, QStringLiteral("a b"),
    QStringLiteral("a\u00A0b"), QStringLiteral("a_b"), QStringLiteral("a1"), QStringLiteral("ab"),
    QStringLiteral("apple"), QStringLiteral("Apple"), QStringLiteral("APPLE"), QStringLiteral("apple"),
    QStringLiteral("Eclair"), QStringLiteral("Public Sub Main()"), QStringLiteral("public sub main()"),
    QStringLiteral("zebra"), QStringLiteral("Zebra"), QStringLiteral("\u00DF"),
    QStringLiteral("\u00C4pfel"), QStringLiteral("\u00E9clair"), QStringLiteral("\u0178"),
    QStringLiteral("\u00FF"), QStringLiteral("\u0152uvre"), QStringLiteral("\u0153uvre"),
    QStringLiteral("\u0160ta"), QStringLiteral("\u0161ta"),
};
// NewIndex after each AddItem of trickyItems.
const QList<int> trickyNewIndexes{0, 1,  2,  3,  3,  5,  3,  5,  0,  1,  2,  1,  0,  0,
                                  1, 7,  8,  7,  9,  8,  20, 21, 3,  5,  17, 9,  10, 22,
                                  3, 3,  13, 13, 25, 26, 34, 35, 32, 33, 6,  9,  10};
// The position in trickyItems of each listed item: ItemData follows its item.
const QList<long> trickyArrival{13, 14, 12, 29, 28, 22, 38, 8,  23, 39, 40, 11, 9,  10,
                                25, 26, 31, 30, 17, 19, 15, 18, 16, 0,  1,  2,  24, 6,
                                32, 33, 4,  27, 7,  3,  5,  36, 37, 20, 21, 34, 35};

// Adds the tricky items one by one; each gets its position as ItemData.
QList<int> addTricky(ListControl &list)
{
    QList<int> newIndexes;
    for (int i = 0; i < trickyItems.size(); ++i) {
        list.AddItem(trickyItems[i]);
        newIndexes << list.NewIndex();
        list.setItemData(list.NewIndex(), i);
    }
    return newIndexes;
}

QList<long> itemData(const ListControl &list)
{
    QList<long> data;
    for (int i = 0; i < list.ListCount(); ++i)
        data << list.ItemData(i);
    return data;
}

} // namespace

TEST_F(SortedListTest, TrickyItemsKeepTheirOrderNewIndexAndItemData)
{
    struct Case {
        const char *what;
        ListControl &list;
    };
    f.cboFind.setSorted(true);
    for (const Case &c : {Case{"list box", f.lstItems}, Case{"combo box", f.cboFind}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(addTricky(c.list), trickyNewIndexes);
        EXPECT_EQ(listed(c.list), trickyOrder);
        EXPECT_EQ(itemData(c.list), trickyArrival);
    }
}

TEST_F(SortedListTest, OrderAgreesWithTheListCollation)
{
    addTricky(f.lstItems);
    for (int i = 1; i < f.lstItems.ListCount(); ++i) {
        SCOPED_TRACE(i);
        const QString &before = trickyItems[f.lstItems.ItemData(i - 1)];
        const QString &after = trickyItems[f.lstItems.ItemData(i)];
        const int order = compareListKeys(before, after);
        EXPECT_LE(order, 0);
        if (order == 0) {
            EXPECT_LT(f.lstItems.ItemData(i - 1), f.lstItems.ItemData(i)) << "equal items in order of arrival";
        }
    }
}

// A block of rows is sorted once, as its texts added one by one would be; in a
// list that has items each row finds its place as AddItem's item does.
TEST_F(SortedListTest, RowsAddedAtOnceTakeTheOrderOfItemsAddedOneByOne)
{
    f.lstItems.AddRows(std::make_shared<TextRows>(trickyItems));
    EXPECT_EQ(listed(f.lstItems), trickyOrder);
    EXPECT_EQ(itemData(f.lstItems), trickyArrival);
    EXPECT_EQ(f.lstItems.NewIndex(), -1);

    f.lstItems.Clear();
    constexpr int before = 12;
    for (int i = 0; i < before; ++i) {
        f.lstItems.AddItem(trickyItems[i]);
        f.lstItems.setItemData(f.lstItems.NewIndex(), i);
    }
    f.lstItems.AddRows(std::make_shared<TextRows>(trickyItems.mid(before), before));
    EXPECT_EQ(listed(f.lstItems), trickyOrder);
    EXPECT_EQ(itemData(f.lstItems), trickyArrival);
}

// Items added before Sorted was set count as blank when later items find their place;
// an item whose text was set in place is compared by its new text.
TEST_F(SortedListTest, SortedSetAfterItemsWereAddedAndTextSetInPlace)
{
    f.Unload();
    f.Load();
    f.lstItems.setSorted(false);
    for (const char *s : {"m", "c", "x", "", "a"})
        f.lstItems.AddItem(QString::fromLatin1(s));
    f.lstItems.setSorted(true);
    QList<int> newIndexes;
    for (const char *s : {"b", "n", "y", "a", "", "z", "m"}) {
        f.lstItems.AddItem(QString::fromLatin1(s));
        newIndexes << f.lstItems.NewIndex();
    }
    f.lstItems.setList(2, QStringLiteral("zz"));
    for (const char *s : {"q", "zzz", "d"}) {
        f.lstItems.AddItem(QString::fromLatin1(s));
        newIndexes << f.lstItems.NewIndex();
    }
    EXPECT_EQ(newIndexes, (QList<int>{5, 6, 7, 5, 5, 10, 8, 10, 13, 8}));
    EXPECT_EQ(listed(f.lstItems), (QStringList{"m", "c", "zz", "", "a", "", "a", "b", "d", "m", "n", "q",
                                               "y", "z", "zzz"}));
}

// An item added blank to a sorted list still counts as blank once its text is set.
TEST_F(SortedListTest, ItemAddedBlankCountsAsBlankAfterItsTextIsSet)
{
    f.lstItems.AddItem(QString());
    f.lstItems.setList(0, QStringLiteral("m"));
    f.lstItems.AddItem(QStringLiteral("a"));
    EXPECT_EQ(f.lstItems.NewIndex(), 1);
    f.lstItems.setList(1, QString());
    f.lstItems.setList(1, QStringLiteral("z"));
    f.lstItems.AddItem(QStringLiteral("b"));
    EXPECT_EQ(listed(f.lstItems), (QStringList{"m", "z", "b"}));
}

namespace {

// What a user and the code see of a list box.
struct ListState {
    QStringList items;
    int listIndex = -1;
    QList<int> selected;
    int newIndex = -1;
    QStringList events;
    QStringList shown; // the rows the view's model gives
    friend bool operator==(const ListState &, const ListState &) = default;
};

ListState stateOf(frmGallery &f)
{
    ListState s;
    s.items = listed(f.lstItems);
    s.listIndex = f.lstItems.ListIndex();
    for (int i = 0; i < f.lstItems.ListCount(); ++i)
        if (f.lstItems.Selected(i))
            s.selected << i;
    s.newIndex = f.lstItems.NewIndex();
    s.events = f.events;
    auto *view = static_cast<QListView *>(f.lstItems.widget());
    for (int i = 0; i < view->model()->rowCount(); ++i)
        s.shown << view->model()->index(i, 0).data().toString();
    return s;
}

// Items added around a current item and a selection, within a fill or without.
ListState fillAround(frmGallery &f, int multiSelect, bool inFill)
{
    f.Unload();
    f.Load();
    f.lstItems.setMultiSelect(multiSelect);
    for (const char *s : {"m", "q", "x"})
        f.lstItems.AddItem(QString::fromLatin1(s));
    f.lstItems.setListIndex(1);
    if (multiSelect)
        f.lstItems.setSelected(2, true);
    f.events.clear();
    std::optional<ListFill> fill;
    if (inFill)
        fill.emplace(f.lstItems);
    for (const char *s : {"a", "r", "b", "z", "Q"})
        f.lstItems.AddItem(QString::fromLatin1(s));
    f.lstItems.setItemData(f.lstItems.NewIndex(), 7);
    const int before = f.lstItems.ListIndex(); // a member that needs the view, in the fill
    f.lstItems.AddItem(QStringLiteral("c"));
    f.events << QString::number(before);
    fill.reset();
    return stateOf(f);
}

} // namespace

TEST_F(SortedListTest, AFillShowsTheSameItemsCurrentItemAndSelection)
{
    for (int multiSelect : {0, 1, 2}) {
        SCOPED_TRACE(multiSelect);
        const ListState plain = fillAround(f, multiSelect, false);
        const ListState filled = fillAround(f, multiSelect, true);
        EXPECT_EQ(filled, plain);
        EXPECT_EQ(filled.items, (QStringList{"a", "b", "c", "m", "q", "Q", "r", "x", "z"}));
        EXPECT_EQ(filled.listIndex, 4) << "the current item moved along with the insertions";
        EXPECT_EQ(f.lstItems.ItemData(5), 7);
    }
}

TEST_F(SortedListTest, AFilledListShowsItsItemsAndScrollsToTheChosenOne)
{
    auto *view = static_cast<QListView *>(f.lstItems.widget());
    {
        ListFill fill(f.lstItems);
        ListFill nested(f.lstItems);
        for (int i = 299; i >= 0; --i)
            f.lstItems.AddItem(QStringLiteral("item %1").arg(i, 3, 10, QChar(u'0')));
        EXPECT_EQ(f.lstItems.ListCount(), 300);
    }
    EXPECT_EQ(view->model()->rowCount(), 300);
    f.lstItems.setListIndex(250);
    {
        ListFill fill(f.lstItems);
        f.lstItems.AddItem(QStringLiteral("item 000a"));
    }
    EXPECT_EQ(f.lstItems.ListIndex(), 251);
    EXPECT_EQ(f.lstItems.Text(), QStringLiteral("item 250"));
    QApplication::processEvents();
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->model()->index(251, 0))))
        << "the chosen item, moved by the fill, is the one scrolled to";
    EXPECT_EQ(view->model()->index(1, 0).data().toString(), QStringLiteral("item 000a"));
}

TEST_F(SortedListTest, UnloadingInAFillLosesNothingLater)
{
    {
        ListFill fill(f.lstItems);
        f.lstItems.AddItem(QStringLiteral("b"));
        f.Unload();
    }
    f.lstItems.AddItem(QStringLiteral("a"));
    EXPECT_EQ(listed(f.lstItems), QStringList{"a"});
    auto *view = static_cast<QListView *>(f.lstItems.widget());
    EXPECT_EQ(view->model()->rowCount(), 1);
}
