// Sorted list and combo boxes: the order, NewIndex and ItemData of tricky items
// (case, accents, Windows-1252 characters, digits, blanks, duplicates, long tails).

#include "gallery.h"

#include <gtest/gtest.h>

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
        if (order == 0)
            EXPECT_LT(f.lstItems.ItemData(i - 1), f.lstItems.ItemData(i)) << "equal items in order of arrival";
    }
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
