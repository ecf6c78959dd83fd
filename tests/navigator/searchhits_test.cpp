// A search's hits as list rows: their texts are the entries the search used to
// add one by one, and, sorted at once, they stand in the order and with the
// ItemData those entries took in the sorted list.
#include <navigator/plbentry.h>
#include <navigator/searchhits.h>

#include <forms/forms.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <gtest/gtest.h>

namespace {

class frmTwoLists : public forms::Form {
public:
    frmTwoLists() : Form(QStringLiteral("frmTwoLists")) {}
    forms::ListBox lstAtOnce{this, QStringLiteral("lstAtOnce")};
    forms::ListBox lstOneByOne{this, QStringLiteral("lstOneByOne")};

protected:
    void build() override
    {
        Move(0, 0, 6000, 4000);
        lstAtOnce.Move(120, 120, 2800, 3000);
        lstAtOnce.setSorted(true);
        lstOneByOne.Move(3000, 120, 2800, 3000);
        lstOneByOne.setSorted(true);
    }
};

struct Module {
    QString title;
    long position;
    QStringList lines; // one hit a line, numbered from 1
    long firstCounter = 1;
};

// Modules whose entries do not mix (each module's entries stand together), and
// modules whose entries mix: titles equal but for case, entries without a title.
const std::vector<Module> apart = {
    {"Mod10", 4, {"  x = customer", "customer.Name = \"\u03A9mega\"", "  ' customer", "Customer"}},
    {"Mod1", 2, {}},
    {"_Tools.\u00C4rger", 5, {"customer \u00DF"}},
    {"\u03A3igma", 6, {"customer \u03C3", "customer"}},
    {"  Lead", 8, {"customer"}, 998},
};
const std::vector<Module> mixed = {
    {"Mod1", 2, {"b customer", "a customer", "c customer"}},
    {"mod1", 2, {"B CUSTOMER", "d customer"}},
    {"MOD1", 9, {"b customer"}, 1000},
    {"M", 3, {"   zeta customer", "alpha customer", "+()+ customer"}},
    {"", 0, {"customer Ende", "  customer Anfang"}},
};

std::shared_ptr<navigator::SearchHits> hitsOf(const std::vector<Module> &modules, vbide::VBProject *project = nullptr)
{
    auto hits = std::make_shared<navigator::SearchHits>();
    for (const Module &m : modules) {
        QStringList lines = m.lines;
        if (m.title == "Mod1" && lines.isEmpty())
            for (int i = 1; i <= 1005; ++i) // counters past 999 sort among the first ones
                lines << QStringLiteral("Call customer(%1)").arg(i);
        hits->beginModule(m.position, project);
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(hits->add(m.title, m.firstCounter + i, 10 + i, lines[i]));
    }
    hits->finish();
    return hits;
}

QStringList listed(const forms::ListBox &list)
{
    QStringList items;
    for (int i = 0; i < list.ListCount(); ++i)
        items << list.List(i) + u'=' + QString::number(list.ItemData(i));
    return items;
}

class SearchHitsTest : public ::testing::Test {
protected:
    void SetUp() override { f.Show(); }
    void TearDown() override { f.Unload(); }
    frmTwoLists f;
};

TEST_F(SearchHitsTest, TextsAreTheEntriesOfTheHits)
{
    for (const auto *modules : {&apart, &mixed}) {
        const auto hits = hitsOf(*modules);
        int row = 0;
        for (const Module &m : *modules) {
            SCOPED_TRACE(m.title.toStdString());
            for (int i = 0; i < m.lines.size(); ++i, ++row) {
                EXPECT_EQ(hits->text(row), navigator::makePlbEntry(m.lines[i], m.title, m.firstCounter + i, m.position));
                EXPECT_EQ(hits->itemData(row), 10 + i);
            }
            if (m.lines.isEmpty())
                row += 1005;
        }
        EXPECT_EQ(hits->count(), row);
    }
}

TEST_F(SearchHitsTest, SortedAtOnceAsTheEntriesAddedOneByOne)
{
    for (const auto *modules : {&apart, &mixed}) {
        SCOPED_TRACE(modules == &apart ? "modules apart" : "modules mixed");
        f.lstAtOnce.Clear();
        f.lstOneByOne.Clear();
        const auto hits = hitsOf(*modules);
        for (int i = 0; i < hits->count(); ++i) {
            f.lstOneByOne.AddItem(hits->text(i));
            f.lstOneByOne.setItemData(f.lstOneByOne.NewIndex(), hits->itemData(i));
        }
        f.lstAtOnce.AddRows(hits);
        EXPECT_EQ(listed(f.lstAtOnce), listed(f.lstOneByOne));
    }
    const int first = f.lstAtOnce.FindPrefixed(u"Mod1:    001   b customer ");
    ASSERT_GE(first, 0);
    EXPECT_TRUE(f.lstAtOnce.List(first + 1).startsWith("mod1:    001   B CUSTOMER ")) << "equal entries keep their order";
}

// The quick comparison and prefix test agree with the texts.
TEST_F(SearchHitsTest, ComparisonsAgreeWithTheTexts)
{
    const auto sign = [](int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; };
    for (const auto *modules : {&apart, &mixed}) {
        const auto hits = hitsOf(*modules);
        std::vector<int> rows;
        for (int i = 0; i < hits->count(); ++i)
            if (i < 20 || i >= hits->count() - 30 || i % 97 == 0)
                rows.push_back(i);
        for (int a : rows) {
            const QString text = hits->text(a);
            for (int b : rows) {
                SCOPED_TRACE(text.toStdString() + " | " + hits->text(b).toStdString());
                EXPECT_EQ(sign(hits->compare(a, b)), sign(forms::compareListKeys(text, hits->text(b))));
            }
            for (qsizetype n : {0, 1, 5, 12, 30, int(text.size())}) {
                const QString prefix = text.left(n);
                EXPECT_TRUE(hits->startsWith(a, prefix)) << prefix.toStdString();
                if (n > 0) {
                    EXPECT_FALSE(hits->startsWith(a, QString(prefix.left(n - 1) + QChar(0x2603))));
                }
            }
            EXPECT_FALSE(hits->startsWith(a, QString(text + u'x')));
        }
    }
}

// Counters where an entry's number grows a digit sort as their texts do: "1000" before
// "101", "100" before "1000", "999" after "1000".
TEST_F(SearchHitsTest, CountersSortAsTheirTextsWhereTheyGrowADigit)
{
    const long counters[] = {1,    9,    10,    99,    100,   101,    998,    999,        1000,      1001,
                             1009, 1010, 9999,  10000, 10001, 99999, 100000, 1000000, 4294967294, 4294967295};
    auto hits = std::make_shared<navigator::SearchHits>();
    hits->beginModule(3, nullptr);
    for (long counter : counters)
        EXPECT_TRUE(hits->add("modMain", counter, int(counter % 100000), QStringLiteral("customer")));
    hits->finish();
    const auto sign = [](int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; };
    for (int a = 0; a < hits->count(); ++a) {
        for (int b = 0; b < hits->count(); ++b) {
            SCOPED_TRACE(hits->text(a).left(30).toStdString() + " | " + hits->text(b).left(30).toStdString());
            EXPECT_EQ(sign(hits->compare(a, b)), sign(forms::compareListKeys(hits->text(a), hits->text(b))));
        }
    }
    f.lstAtOnce.AddRows(hits);
    QStringList shown;
    for (int i = 0; i < f.lstAtOnce.ListCount(); ++i)
        shown << f.lstAtOnce.List(i).section(u' ', 4, 4);
    EXPECT_EQ(shown, QStringList({"001", "009", "010", "099", "100", "1000", "10000", "100000", "1000000", "10001",
                                  "1001", "1009", "101", "1010", "4294967294", "4294967295", "998", "999", "9999",
                                  "99999"}));
}

TEST_F(SearchHitsTest, HitsKnowTheirProjectWhileItIsOpen)
{
    vbide::VBE vbe;
    auto owned = std::make_unique<vbide::VBProject>(&vbe);
    vbide::VBProject *project = owned.get();
    project->setName("Billing");
    vbe.VBProjects().append(std::move(owned));
    const auto hits = hitsOf(mixed, project);
    EXPECT_EQ(hits->project(0), project);
    vbe.VBProjects().Remove(project);
    EXPECT_EQ(hits->project(0), nullptr);
    EXPECT_EQ(hits->projectKey(0), "Billing") << "a project never saved is kept by its name";
}

} // namespace
