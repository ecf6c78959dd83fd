// Copying and pasting properties whose texts a form keeps in its binary file: the copy
// dialog lists the texts, a paste writes them as VB writes them into the target's own
// files, and values the binary file holds as records of their own stay behind with a word.
#include "dialogdriver.h"

#include <tools/frmedit.h>
#include <tools/frmpaste.h>

#include <vbide/designer.h>
#include <vbide/projectfiles.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <frxproject.h>
#include <qtprinters.h>
#include <scriptedprompts.h>

using namespace toolstest;
using namespace testsupport;

namespace {

class FrxPaste : public ::testing::Test {
protected:
    FrxProject files;
    std::unique_ptr<vbide::VBE> vbe;
    tools::frmPaste paste;

    void SetUp() override { reopen(); }
    void TearDown() override { paste.Unload(); }
    void reopen()
    {
        vbe = std::make_unique<vbide::VBE>();
        ASSERT_TRUE(vbide::loadProjectOrGroup(*vbe, files.vbp()));
    }
    vbide::VBComponent *component(const QString &name) { return vbe->ActiveVBProject()->VBComponents().Item(name); }
    QString value(const QString &form, const QString &control, const QString &property)
    {
        return component(form)->Designer()->VBControls().Item(control)->Properties().Item(property)->Value().toString();
    }
    QString fileText(const QString &file) const { return QString::fromLatin1(files.dir().read(file)); }
    void save() { vbide::saveProject(*vbe->ActiveVBProject()); }

    // Opens the paste dialog on the target and pastes each choice onto its target control
    // ("" creates a new control with "Add ->").
    void pasteOnto(const QString &target, const QString &record, const QList<QPair<QString, QString>> &steps)
    {
        paste.txtName.setText(target);
        whileShown(paste, [&] { paste.Display(component(target), record); }, [&] {
            for (const auto &[choice, control] : steps) {
                clickRow(paste.lstAdd, rowOf(paste.lstAdd, choice));
                if (control.isEmpty()) {
                    click(paste.cmdInsert);
                    continue;
                }
                clickRow(paste.lstView, rowOf(paste.lstView, control));
                click(paste.cmdAdd);
            }
            click(paste.CancelButton);
        });
    }
};

} // namespace

TEST_F(FrxPaste, CopyDialogListsTheTexts)
{
    tools::frmEdit edit;
    QStringList title, text, lost, combo;
    edit.txtName.setText("frmAbout");
    whileShown(edit, [&] { edit.Display(component("frmAbout")); }, [&] {
        const auto view = [&](const QString &entry) {
            clickRow(edit.lstComp, rowOf(edit.lstComp, entry));
            click(edit.cmdAdd);
            clickRow(edit.lstAdd, rowOf(edit.lstAdd, entry));
            return items(edit.lstProp);
        };
        title = view("Label  lblTitle");
        text = view("TextBox  txtLong");
        // The text's many lines show on one row, as high as the others.
        QListView *props = viewOf(edit.lstProp.widget());
        const int row = int(text.indexOf("Text = " + frxLongText()));
        ASSERT_GE(row, 0);
        ASSERT_GE(text.size(), 2);
        const QModelIndex index = props->model()->index(row, 0);
        EXPECT_FALSE(index.data().toString().contains(u'\n'));
        EXPECT_TRUE(index.data().toString().startsWith(QStringLiteral("Text = Notiz 0: Ma\u00DFe\u00B6Notiz 1")))
            << index.data().toString().toStdString();
        EXPECT_EQ(props->visualRect(index).height(), props->visualRect(props->model()->index(row == 0 ? 1 : 0, 0)).height());
        EXPECT_LT(props->visualRect(index).height(), 2 * props->fontMetrics().height());
        lost = view("Label  lblLost");
        combo = view("ComboBox  cboKind");
        click(edit.CancelButton);
    });
    edit.Unload();
    EXPECT_TRUE(title.contains("Caption = " + frxTitle())) << title.join('|').toStdString();
    EXPECT_TRUE(title.contains("ToolTipText = " + frxTip()));
    EXPECT_TRUE(text.contains("Text = " + frxLongText())) << text.join('|').toStdString();
    for (const QStringList *lines : {&title, &text, &lost, &combo}) {
        for (const QString &line : *lines)
            EXPECT_FALSE(line.contains(".frx\"")) << line.toStdString();
    }
    EXPECT_FALSE(lost.join('|').contains("Caption")) << "a text whose record is lost is not offered";
}

TEST_F(FrxPaste, TextsGoIntoTheTargetsOwnFile)
{
    ScriptedPrompts prompts; // any message fails the test
    pasteOnto("frmMain", "+frmAbout{Label  lblTitle,TextBox  txtLong,Label  lblLicence,}",
              {{"Label  lblTitle", "Label  lblInfo"}, {"TextBox  txtLong", "TextBox  txtNotes"}, {"Label  lblLicence", ""}});
    save();

    const QString main = fileText("frmMain.frm");
    EXPECT_FALSE(main.contains("frmAbout.frx")) << main.toStdString();
    const QByteArray title = frxLong(frxTitle()), tip = frxLong(frxTip()), notes = frxShort(frxLongText());
    EXPECT_EQ(files.dir().read("frmMain.frx"), title + tip + notes + frxLong(frxLicence()));
    EXPECT_TRUE(main.contains("      Caption         =   $\"frmMain.frx\":0000\r\n")) << main.toStdString();
    EXPECT_TRUE(main.contains("      ToolTipText     =   $\"frmMain.frx\":" + frxOffset(title.size()) + "\r\n"));
    EXPECT_TRUE(main.contains("      Text            =   \"frmMain.frx\":" + frxOffset(title.size() + tip.size())));
    EXPECT_TRUE(main.contains("      ScrollBars      =   2  'Vertical\r\n")) << "written with the value's name";
    EXPECT_TRUE(main.contains("      MultiLine       =   -1  'True\r\n"));
    EXPECT_EQ(files.dir().read("frmAbout.frx"), files.aboutFrx);

    reopen();
    EXPECT_EQ(value("frmMain", "lblInfo", "Caption"), frxTitle());
    EXPECT_EQ(value("frmMain", "lblInfo", "ToolTipText"), frxTip());
    EXPECT_EQ(value("frmMain", "txtNotes", "Text"), frxLongText());
    EXPECT_EQ(value("frmMain", "lblLicence", "Caption"), frxLicence());
}

// A one-line caption longer than VB writes on a property line reaches the target's binary
// file, as VB keeps it.
TEST_F(FrxPaste, ALongOneLineCaptionGoesToTheTargetsFile)
{
    const QString caption = QString(247, u'w').replace(100, 3, QStringLiteral("Gr\u00F6"));
    component("frmAbout")->Designer()->VBControls().Item("lblTitle")->Properties().Item("Caption")->setValue(caption);
    ScriptedPrompts prompts;
    pasteOnto("frmMain", "+frmAbout{Label  lblTitle,}", {{"Label  lblTitle", "Label  lblInfo"}});
    save();
    const QString main = fileText("frmMain.frm");
    EXPECT_TRUE(main.contains("      Caption         =   $\"frmMain.frx\":0000\r\n")) << main.toStdString();
    EXPECT_TRUE(files.dir().read("frmMain.frx").startsWith(frxLong(caption)));
    reopen();
    EXPECT_EQ(value("frmMain", "lblInfo", "Caption"), caption);
}

// A short text replaces a record on the line; colours and enumerated values are written
// as the form's own lines stand.
TEST_F(FrxPaste, ShortTextsColoursAndNamedValuesAsVBWritesThem)
{
    ScriptedPrompts prompts;
    pasteOnto("frmHelp", "+frmAbout{Label  lblPlain,}", {{"Label  lblPlain", "Label  lblHelp"}});
    save();
    const QString help = fileText("frmHelp.frm");
    for (const char *line : {"      Alignment       =   2  'Center\r\n", "      Caption         =   \"Plain\"\r\n",
                             "      ForeColor       =   &H00000000&\r\n"})
        EXPECT_TRUE(help.contains(QLatin1String(line))) << line << help.toStdString();
    EXPECT_EQ(files.dir().read("frmHelp.frx"), files.helpFrx);
}

TEST_F(FrxPaste, ListsStayBehindWithAWord)
{
    ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    pasteOnto("frmMain", "+frmAbout{ComboBox  cboKind,}", {{"ComboBox  cboKind", "ComboBox  cboOther"}});
    EXPECT_EQ(prompts.texts(),
              QStringList{"The ItemData and List of cboKind are kept in frmAbout.frx and were not pasted."});
    save();
    const QString main = fileText("frmMain.frm");
    EXPECT_FALSE(main.contains("frx")) << main.toStdString();
    EXPECT_TRUE(main.contains("      Sorted          =   -1  'True\r\n")) << "the rest is pasted";
}
