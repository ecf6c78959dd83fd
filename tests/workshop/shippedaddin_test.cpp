// The add-in folder as shipped (examples/addin): its library is well formed,
// its favourite templates and pop-up list name wizards of the library, the
// lines that use a word are listed, and the editor's Wiz button script inserts
// its pieces. (The word reaching the wizards: ExecuteEndToEnd.)
#include "examplewizards.h"
#include "pagefixture.h"
#include "workshopfixture.h"

#include <controls/codeview.h>
#include <forms/controls.h>
#include <runtime/clipboard.h>
#include <runtime/textfile.h>
#include <vbide/projectfiles.h>
#include <vbide/vbe.h>
#include <script/blockcheck.h>
#include <workshop/libraryfile.h>
#include <workshop/wizardrunner.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString AddIn = workshoptest::ExampleAddIn;

// The key of a wizard entry line: from its last "{" to the "}" after it.
QString keyOfEntry(const QString &line)
{
    const qsizetype open = line.lastIndexOf(u'{');
    return line.mid(open, line.indexOf(u'}', open) - open + 1);
}

TEST(ShippedAddIn, ListsNameExecutableItemsOfTheLibrary)
{
    const QStringList library = vb::readLines(AddIn + "/LibCode.txt");
    for (const char *file : {"FavrList.txt", "PopUpLst.txt"}) {
        const QStringList entries = vb::readLines(AddIn + "/" + file);
        ASSERT_GE(entries.size(), 3) << file;
        for (const QString &entry : entries) {
            SCOPED_TRACE(entry.toStdString());
            EXPECT_GE(entry.indexOf("}!"), 1) << "offered in the menu";
            EXPECT_GE(entry.indexOf(u'{'), 1);
            EXPECT_TRUE(workshop::findItem(library, keyOfEntry(entry)).found);
            EXPECT_TRUE(std::any_of(library.begin(), library.end(), [&](const QString &l) {
                return l.startsWith(u'+') && l.contains(keyOfEntry(entry) + u'!');
            })) << "an executable entry of the index";
        }
    }
}

// The library as shipped: an index, the empty separator line, then key lines
// with their bodies; each keyed index entry has its item, each item once.
TEST(ShippedAddIn, LibraryIsWellFormed)
{
    const QStringList lines = vb::readLines(AddIn + "/LibCode.txt");
    const int index = int(std::find_if(lines.begin(), lines.end(), [](const QString &l) { return !l.startsWith(u'+'); })
                          - lines.begin());
    ASSERT_LT(index, lines.size());
    EXPECT_EQ(lines[index], "") << "the separator line";
    EXPECT_TRUE(lines.value(index + 1).startsWith(u'{')) << "the code part begins with a key line";
    for (int i = 0; i < index; ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        if (!lines[i].contains(u'{'))
            continue;
        const QString key = keyOfEntry(lines[i]);
        EXPECT_EQ(lines.mid(index).count(key), 1) << "one key line per item";
    }
}

// Every item of the library and every wizard file closes each block it
// opens: none is refused before it runs.
TEST(ShippedAddIn, EveryWizardClosesItsBlocks)
{
    const QStringList library = vb::readLines(AddIn + "/LibCode.txt");
    QStringList scripts;
    for (const QString &line : library) {
        if (line.startsWith(u'+') && line.contains(u'{'))
            scripts << workshop::findItem(library, keyOfEntry(line)).scriptText;
    }
    const QDir wizards(AddIn + "/WorkShop/Wizards");
    for (const QString &name : wizards.entryList({"*.txt"}, QDir::Files))
        scripts << vb::readTextFile(wizards.filePath(name));
    ASSERT_GE(scripts.size(), 10);
    int withCode = 0;
    for (const QString &script : scripts) {
        SCOPED_TRACE(script.left(200).toStdString());
        const QStringList pieces = workshop::WizardRunner::codeBlockPieces(script);
        withCode += pieces.isEmpty() ? 0 : 1;
        const std::optional<script::BlockProblem> problem = script::findBlockProblem(pieces);
        EXPECT_FALSE(problem.has_value()) << (problem ? problem->message.toStdString() : std::string());
    }
    EXPECT_GE(withCode, 5) << "the check reads the code of the wizards";
}

using workshoptest::ExampleEngine;

TEST(ShippedAddIn, LinesThatUseTheWordAreShownAndCopied)
{
    ExampleEngine e;
    vbide::VBE vbe;
    ASSERT_TRUE(vbide::loadProjectOrGroup(vbe, workshoptest::ExamplesDir + "/Sample/Sample.vbp"));
    QString shown;
    workshoptest::acceptResultDialog(shown);
    EXPECT_EQ(e.executeWithWord("{WORDUSES}", "gCustomers", &vbe), "Good thing");
    EXPECT_EQ(shown, "Result of Execution");
    const QString list = vb::Clipboard::GetText();
    EXPECT_TRUE(list.contains("modMain (25): Public gCustomers As Collection\r\n")) << list.toStdString();
    EXPECT_TRUE(list.contains("frmMain (65): Set gCustomers = New Collection\r\n")) << list.toStdString();
    EXPECT_FALSE(list.contains("clsCustomer")) << "only lines that hold the word";
    EXPECT_TRUE(e.box.messages.isEmpty()) << e.box.texts.join("|").toStdString();
}

class WizButton : public workshoptest::WorkshopWindowTest {};

TEST_F(WizButton, InsertsTheChosenPieceAtTheCaret)
{
    QFile library(AddIn + "/LibCode.txt");
    ASSERT_TRUE(library.open(QIODevice::ReadOnly));
    openLibrary(library.readAll());
    QFile::copy(AddIn + "/WorkShop/Subfunc.mwz", dir.file("WorkShop/Subfunc.mwz"));
    f->openEditor("line1\r\nline2", 0, 0, {});
    f->txtEdit.setSelStart(7);
    workshoptest::PageDriver pages;
    pages.then([](workshop::frmDlg &d) {
        auto &list = dynamic_cast<forms::ListBox &>(workshoptest::PageDriver::control(d, "PIECE"));
        list.setListIndex(list.ListCount() - 1);
        workshoptest::PageDriver::click(d.cmdNext);
    });
    QTest::mouseClick(f->cmdFunc.widget(), Qt::LeftButton);
    EXPECT_EQ(pages.shown, 1);
    EXPECT_EQ(f->txtEdit.Text(), "line1\r\n<%\r\nDIM WORD\r\nWORD = \"\"\r\nGETPARAMS(WORD)\r\n%>\r\nline2");
    EXPECT_EQ(f->txtEdit.SelStart(), 7 + 46) << "the caret after the piece";
    EXPECT_TRUE(f->isModified());
}

// Col shows an item's script coloured as it is written: the Rem lines of the
// shipped property wizard are comments, their words not re-cased, and open
// no block that would colour the lines after them.
TEST_F(WizButton, ColourViewShowsRemLinesAsWritten)
{
    QFile library(AddIn + "/LibCode.txt");
    ASSERT_TRUE(library.open(QIODevice::ReadOnly));
    const QByteArray bytes = library.readAll();
    openLibrary(bytes);
    const QStringList lines = vb::splitLines(QString::fromLatin1(bytes));
    const int first = int(lines.indexOf("REM Asks for a name and a type and writes a member variable with its"));
    ASSERT_GE(first, 0);
    const QStringList rems = lines.mid(first, 3);
    f->openEditor(rems.join("\r\n") + "\r\n<%\r\nDIM PNAME", 0, 0, {});
    QTest::mouseClick(f->cmdView.widget(), Qt::LeftButton);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f->ucCode.List(i), rems[i - 1]);
        EXPECT_EQ(f->ucCode.view()->lineAttribute(i), f->ucCode.view()->lineAttribute(1)) << "the same level";
    }
}

} // namespace
