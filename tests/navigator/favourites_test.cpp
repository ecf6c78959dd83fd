// The favourite designers list and its result view in the code view.
#include <navigator/frmaddin.h>

#include <qtprinters.h>
#include <scriptedprompts.h>

#include <QTest>
#include <gtest/gtest.h>

using navigator::frmAddIn;

namespace {

class FavouriteDesigners : public ::testing::Test {
protected:
    frmAddIn f;

    void SetUp() override
    {
        f.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window()));
        f.Form_Activate();
    }
    void TearDown() override { f.Unload(); }
    QStringList codeLines()
    {
        QStringList out;
        for (int i = 1; i <= f.txtCode.ListCount(); ++i)
            out << f.txtCode.List(i);
        return out;
    }
};

TEST_F(FavouriteDesigners, EmptyListIsReportedAndLeavesTheView)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    const QString title = f.lblSub.Caption();
    f.axLastComp_Click();
    EXPECT_EQ(prompts.texts(), QStringList({"There is an empty Favorite Designers list.\r\n"
                                            "Use Favorites DropDown menu to add Designer to the list."}));
    EXPECT_EQ(prompts.records().value(0).title, "Tolvan");
    EXPECT_EQ(f.lblSub.Caption(), title);
}

TEST_F(FavouriteDesigners, ListKeepsFourteenDistinctNamesOldestDroppedFirst)
{
    for (int i = 1; i <= 15; ++i)
        f.AddFavoriteDesigner(QStringLiteral("frm%1").arg(i));
    f.AddFavoriteDesigner(QStringLiteral("frm9"));
    f.AddFavoriteDesigner(QStringLiteral("FRM9")); // names compare in binary
    ASSERT_EQ(f.favouriteDesigners.size(), 14);
    EXPECT_EQ(f.favouriteDesigners.first(), "frm3");
    EXPECT_EQ(f.favouriteDesigners.at(12), "frm15");
    EXPECT_EQ(f.favouriteDesigners.last(), "FRM9");
}

TEST_F(FavouriteDesigners, ShownAsResultLinesSeparatedByABlankLine)
{
    f.AddFavoriteDesigner(QStringLiteral("frmMain"));
    f.AddFavoriteDesigner(QStringLiteral("frmAbout"));
    f.axLastComp_Click();
    EXPECT_EQ(f.lblSub.Caption(), "    < Search Result >");
    EXPECT_EQ(codeLines(), QStringList({"ModuleName = frmMain", " ", "ModuleName = frmAbout"}))
        << "the code view gives the lines without their link mark";
    EXPECT_EQ(f.txtCode.ListIndex(), 1);
}

} // namespace
