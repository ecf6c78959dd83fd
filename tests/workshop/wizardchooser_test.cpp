#include <workshop/frmdbsearch.h>
#include <workshop/frmresult.h>
#include <workshop/wizardchooser.h>

#include <addin/sharedstate.h>
#include <runtime/app.h>
#include <qtprinters.h>
#include <scriptedprompts.h>
#include <tempdir.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace workshop;

namespace {

const QString Gap180(180, u' ');
const QString BuiltIn = QString(QChar(4)) + u'*' + QChar(4);

IconAdder numbered(QStringList &added, int base)
{
    return [&added, base](const QString &path) {
        added << QFileInfo(path).fileName();
        return base + int(added.size());
    };
}

QString stripGap(const QString &line)
{
    QString s = line;
    s.replace(Gap180, "|");
    return s;
}

// Runs `act` once the modal form is up (events pumped while it fills run first).
void whenShown(forms::Form &form, std::function<void()> act)
{
    QTimer::singleShot(10, [&form, act] {
        if (form.isLoaded() && form.Visible())
            act();
        else
            whenShown(form, act);
    });
}

} // namespace

TEST(WizardChooser, CategoriesAndItems)
{
    const QStringList library = {"+Early{E}!", "+Forms", "++Dialog {DLG}!", "++Print {PRN}!x", "+Empty group",
                                 "+Tools [ICON=tools.bmp]", "++Pick{PICK}!", "++Own [ICON=own.bmp]{OWN}!",
                                 "+ Blank {b}!", "++Not runnable{NR}", "", "{E}"};
    const QList<WizardFile> files = {{"/w/a.txt", "item: My wizard"}, {"/w/b.txt", "ITEM:x"}, {"/w/c.txt", "other"}};
    QStringList catIcons, itemIcons;
    const ChooserLists lists = buildChooserLists(library, files, "/icons/", numbered(catIcons, 10), numbered(itemIcons, 20));
    QStringList categories;
    for (const QString &c : lists.categories)
        categories << stripGap(c);
    const QString pic11 = QString(QChar(4)) + "11" + QChar(4);
    EXPECT_EQ(categories, (QStringList{"  Forms|!1", pic11 + "  Tools| !2", BuiltIn + "Other Wizards|!3"}));
    QStringList items;
    for (const QString &i : lists.items)
        items << stripGap(i);
    const QString pic21 = QString(QChar(4)) + "21" + QChar(4);
    const QString pic22 = QString(QChar(4)) + "22" + QChar(4);
    EXPECT_EQ(items, (QStringList{"Early|{E}!0", "Dialog| {DLG}!1", "Print| {PRN}!X1", pic21 + "Pick|{PICK}!2",
                                  pic22 + "Own| {OWN}!2", pic21 + " Blank {b}!2",
                                  BuiltIn + "My wizard|" + QChar(1) + "/w/a.txt!3"}));
    EXPECT_EQ(catIcons, (QStringList{"tools.bmp"}));
    EXPECT_EQ(itemIcons, (QStringList{"tools.bmp", "own.bmp"}));
    const QStringList forms = itemsOfCategory(lists.items, lists.categories[0]);
    ASSERT_EQ(forms.size(), 1) << "the Print item ends in its own text";
    EXPECT_TRUE(forms[0].startsWith("Dialog"));
    EXPECT_EQ(itemsOfCategory(lists.items, "no tag"), QStringList{});
}

TEST(WizardChooser, PopUpEntries)
{
    EXPECT_EQ(popUpEntry("Make table [db]{MKT}!more"), "Make table " + QString(100, u' ') + "{MKT}!more");
    EXPECT_EQ(popUpEntry("No wizard {X}"), "");
    EXPECT_EQ(popUpEntry("{X}!"), "");
    EXPECT_EQ(wizardFileTitle("ITEM:  Title "), "Title");
    EXPECT_EQ(wizardFileTitle("ITEM:x"), "");
}

namespace {

class ChooserWindows : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    QString previous;
    void SetUp() override
    {
        previous = vb::App::Path();
        vb::App::setPath(dir.path());
    }
    void TearDown() override { vb::App::setPath(previous); }
};

} // namespace

TEST_F(ChooserWindows, StartTemplateChoosesByCategoryAndDoubleClick)
{
    dir.write("LibCode.txt", "+Forms\r\n++Dialog{DLG}!\r\n+Tools\r\n++Pick{PICK}!\r\n\r\n{DLG}\r\n");
    dir.write("WorkShop/Wizards/w.txt", "ITEM: File wizard\r\nCODE{\r\n}\r\n");
    frmResult f;
    QString chosen;
    whenShown(f, [&] {
        EXPECT_EQ(f.lstTempl.ListCount(), 3);
        EXPECT_TRUE(f.cmdEdit.Visible());
        f.lstRun.SetStrPos(3); // Tools
        f.lstRun.onClick();
        EXPECT_EQ(f.lstTempl.ListCount(), 1);
        f.lstTempl.SetStrPos(1);
        chosen = f.lstTempl.List(f.lstTempl.ListIndex());
        f.lstTempl.onDblClick();
    });
    addin::bEditScript = true;
    EXPECT_TRUE(f.StartTemplate("Choose Wizard for executing", "Start Wizard", nullptr));
    EXPECT_FALSE(addin::bEditScript);
    EXPECT_TRUE(chosen.startsWith("Pick")) << chosen.toStdString();
    EXPECT_TRUE(chosen.contains("{PICK}!"));
    f.Unload();
}

// From the keyboard alone: the chooser opens with the focus in its wizards, Escape
// cancels it, Enter runs the wizard the arrows reached, Tab reaches the categories.
TEST_F(ChooserWindows, TheKeysChooseAndEscapeCancels)
{
    dir.write("LibCode.txt", "+Forms\r\n++Dialog{DLG}!\r\n+Tools\r\n++Pick{PICK}!\r\n\r\n{DLG}\r\n");
    {
        frmResult f;
        QWidget *focused = nullptr;
        bool stillOpen = false;
        whenShown(f, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(f.window()));
            focused = QApplication::focusWidget();
            if (focused)
                QTest::keyClick(focused, Qt::Key_Escape);
            stillOpen = f.Visible();
            if (stillOpen)
                QTest::mouseClick(f.CancelButton.widget(), Qt::LeftButton); // ends the wait
        });
        EXPECT_FALSE(f.StartTemplate("Choose", "Start Wizard", nullptr));
        EXPECT_FALSE(stillOpen);
        ASSERT_TRUE(focused);
        EXPECT_TRUE(f.lstTempl.widget()->isAncestorOf(focused) || focused == f.lstTempl.widget());
        f.Unload();
    }
    frmResult f;
    QString chosen;
    bool tabReachesCategories = false;
    whenShown(f, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.window()));
        QWidget *items = QApplication::focusWidget();
        if (!items || !f.lstTempl.widget()->isAncestorOf(items)) {
            ADD_FAILURE() << "the focus is not in the wizards";
            return QTest::mouseClick(f.CancelButton.widget(), Qt::LeftButton);
        }
        QTest::keyClick(items, Qt::Key_Tab, Qt::ShiftModifier);
        tabReachesCategories = f.lstRun.widget()->isAncestorOf(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(items, Qt::Key_Down);
        chosen = f.lstTempl.List(f.lstTempl.ListIndex());
        QTest::keyClick(items, Qt::Key_Return);
        if (f.Visible())
            QTest::mouseClick(f.CancelButton.widget(), Qt::LeftButton);
    });
    EXPECT_TRUE(f.StartTemplate("Choose", "Start Wizard", nullptr));
    EXPECT_TRUE(tabReachesCategories);
    EXPECT_TRUE(chosen.startsWith("Pick")) << chosen.toStdString();
    f.Unload();
}

TEST_F(ChooserWindows, PopUpListChoosesAnEntry)
{
    dir.write("popuplst.txt", "Make table [db]{MKT}!more\r\nskip this\r\nOther{OTH}!\r\n");
    frmDBSearch f;
    whenShown(f, [&] {
        EXPECT_EQ(f.lstMenu.ListCount(), 2);
        f.lstMenu.setListIndex(1);
        QTest::mouseClick(f.cmdOk.widget(), Qt::LeftButton);
    });
    EXPECT_EQ(f.Display("word"), "Other" + QString(100, u' ') + "{OTH}!") << "found whatever the file's case";
    f.Unload();
}

TEST_F(ChooserWindows, PopUpListWithoutAFileSaysSo)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    frmDBSearch f;
    EXPECT_EQ(f.Display("w"), "");
    EXPECT_EQ(prompts.texts(), QStringList{dir.path() + "PopupLst.txt\r\nfile doesn't have the list of Wizards."});
    f.Unload();
}

TEST_F(ChooserWindows, MissingLibraryStillListsWizardFiles)
{
    dir.write("WorkShop/Wizards/w.txt", "ITEM: File wizard\r\n");
    frmResult f;
    int items = -1;
    whenShown(f, [&] {
        items = f.lstTempl.ListCount();
        QTest::mouseClick(f.CancelButton.widget(), Qt::LeftButton);
    });
    EXPECT_FALSE(f.StartTemplate("Choose", "Start Wizard", nullptr));
    EXPECT_EQ(items, 1);
    f.Unload();
}

// A byte-order mark before the first line: its category and items are listed.
TEST_F(ChooserWindows, ALibraryWithAByteOrderMarkListsItsFirstCategory)
{
    dir.write("LibCode.txt", "\xEF\xBB\xBF+Forms\r\n++Dialog{DLG}!\r\n+Tools\r\n++Pick{PICK}!\r\n\r\n{DLG}\r\n");
    frmResult f;
    QStringList items;
    whenShown(f, [&] {
        for (int i = 1; i <= f.lstTempl.ListCount(); ++i)
            items << f.lstTempl.List(i).section(u' ', 0, 0);
        QTest::mouseClick(f.CancelButton.widget(), Qt::LeftButton);
    });
    f.StartTemplate("Choose", "Start Wizard", nullptr);
    EXPECT_EQ(items, (QStringList{"Dialog", "Pick"}));
    f.Unload();
}

namespace {

// The chooser's items drawn, the window laid out; `title` is the one wizard file's.
QImage chooserItems(testsupport::TempDir &dir, const QString &title)
{
    dir.write("WorkShop/Wizards/w.txt", ("ITEM: " + title + "\r\n").toLatin1());
    frmResult f;
    QImage image;
    whenShown(f, [&] {
        // The list draws its highlight by whether its window is active: grab both alike.
        QWidget *list = f.lstTempl.widget();
        EXPECT_TRUE(QTest::qWaitForWindowActive(list->window()));
        image = list->grab().toImage();
        QTest::mouseClick(f.CancelButton.widget(), Qt::LeftButton);
    });
    f.StartTemplate("Choose", "Start Wizard", nullptr);
    f.Unload();
    return image;
}

} // namespace

TEST_F(ChooserWindows, ATitleWithAnApostropheKeepsItsPicture)
{
    const QImage plain = chooserItems(dir, "Summary of the projects");
    const QImage apostrophe = chooserItems(dir, "Summary of the project's");
    ASSERT_EQ(plain.size(), apostrophe.size());
    // The gutter, the picture and the first letters: drawn alike when both
    // lines show the picture; the line read as a comment prints its markers.
    const QRect head(0, 0, 40, plain.height());
    EXPECT_EQ(plain.copy(head), apostrophe.copy(head));
}
