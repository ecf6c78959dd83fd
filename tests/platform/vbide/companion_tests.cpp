// Finding the binary companion of a designer file (.frx for .frm, ...) in any case, and
// reading a list box's stored List from it.
#include <vbide/companionlist.h>
#include <vbide/designer.h>
#include <vbide/projectfiles.h>

#include <tempdir.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace vbide;

namespace {

// A minimal form with %1 standing for its name, both in the Begin line and in VB_Name.
const QByteArray kForm = "VERSION 5.00\r\nBegin VB.Form %1 \r\n   Caption = \"x\"\r\nEnd\r\n"
                         "Attribute VB_Name = \"%1\"\r\n";

QByteArray formText(const char *name)
{
    return QString::fromLatin1(kForm).arg(QLatin1String(name)).toLatin1();
}

// The companion file name each loaded component found, by component name.
QMap<QString, QString> companionsAfterLoad(const QString &vbp)
{
    VBE vbe;
    EXPECT_TRUE(loadProjectOrGroup(vbe, vbp));
    QMap<QString, QString> found;
    VBComponents &items = vbe.ActiveVBProject()->VBComponents();
    for (int i = 1; i <= items.Count(); ++i) {
        const QString file = items.Item(i)->companionFile;
        // Keeps only the file name, with its case as found on disk. A component with no companion
        // maps to a null string.
        found.insert(items.Item(i)->Name(), file.isEmpty() ? QString() : QFileInfo(file).fileName());
    }
    return found;
}

// Each companion differs from its designer only in case or extension. Other.FRM lives in sub,
// given with a backslash, so other.frx in the root must not match it and only sub/oTHER.fRx may.
// The folder named bare.frx leaves Bare without a companion.
TEST(CompanionFiles, FoundInAnyCaseAndOnlyBesideTheirFile)
{
    testsupport::TempDir dir;
    dir.write("P.vbp", "Type=Exe\r\nForm=Main.frm\r\nForm=sub\\Other.FRM\r\nUserControl=Panel.ctl\r\n"
                       "PropertyPage=Page.pag\r\nForm=Bare.frm\r\n");
    dir.write("Main.frm", formText("Main"));
    dir.write("MAIN.FRX", "x");
    dir.write("sub/Other.FRM", formText("Other"));
    dir.write("other.frx", "not beside its form");
    dir.write("sub/oTHER.fRx", "x");
    dir.write("Panel.ctl", QByteArray(formText("Panel")).replace("VB.Form", "VB.UserControl"));
    dir.write("panel.CTX", "x");
    dir.write("Page.pag", QByteArray(formText("Page")).replace("VB.Form", "VB.PropertyPage"));
    dir.write("Page.pgx", "x");
    dir.write("Bare.frm", formText("Bare"));
    QDir(dir.path()).mkdir(QStringLiteral("bare.frx")); // a folder is no companion
    const QMap<QString, QString> found = companionsAfterLoad(dir.file("P.vbp"));
    EXPECT_EQ(found.value("Main"), "MAIN.FRX");
    EXPECT_EQ(found.value("Other"), "oTHER.fRx");
    EXPECT_EQ(found.value("Panel"), "panel.CTX");
    EXPECT_EQ(found.value("Page"), "Page.pgx");
    EXPECT_EQ(found.value("Bare"), QString());
    // companionFileOf gives the same answer outside project loading. For a path with no such file,
    // it returns an empty string.
    EXPECT_EQ(QFileInfo(companionFileOf(dir.file("Main.frm"))).fileName(), "MAIN.FRX");
    EXPECT_EQ(companionFileOf(dir.file("M.bas")), QString());
}

// The file the lookup has always chosen: the first case-blind match in the folder's
// listing, sorted by name ignoring case.
QString firstListedMatch(const QString &folder, const QString &name)
{
    for (const QString &entry : QDir(folder).entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

// Each form has several companions that differ only in case, and each file holds its own name.
// b.frxx and ab.frx do not match. The loader and companionFileOf must both pick the entry that
// firstListedMatch picks.
TEST(CompanionFiles, OfSeveralThatDifferInCaseTheSameOneIsChosen)
{
    testsupport::TempDir dir;
    dir.write("P.vbp", "Type=Exe\r\nForm=A.frm\r\nForm=b.frm\r\nForm=Cc.frm\r\n");
    dir.write("A.frm", formText("A"));
    for (const char *name : {"a.frx", "A.FRX", "a.FRX", "A.frx"})
        dir.write(name, name);
    dir.write("b.frm", formText("b"));
    for (const char *name : {"B.frx", "b.frx", "b.frxx", "ab.frx"})
        dir.write(name, name);
    dir.write("Cc.frm", formText("Cc"));
    for (const char *name : {"CC.frx", "cC.FRX"})
        dir.write(name, name);
    const QMap<QString, QString> found = companionsAfterLoad(dir.file("P.vbp"));
    for (const char *form : {"A", "b", "Cc"}) {
        SCOPED_TRACE(form);
        const QString expected = firstListedMatch(dir.path(), QLatin1String(form) + QLatin1String(".frx"));
        // Stops a pass in which both sides are empty.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(found.value(QLatin1String(form)), expected);
        EXPECT_EQ(QFileInfo(companionFileOf(dir.file(QLatin1String(form) + QLatin1String(".frm")))).fileName(),
                  expected);
    }
}

// A stored list: a 16-bit count, then each item as a 16-bit length and its bytes.
QByteArray storedList(const QList<QByteArray> &items)
{
    QByteArray bytes;
    // Writes n as two bytes, low byte first, so 7 becomes 07 00.
    const auto word = [&bytes](int n) { bytes += char(n & 0xFF); bytes += char(n >> 8); };
    word(int(items.size()));
    for (const QByteArray &item : items) {
        word(int(item.size()));
        bytes += item;
    }
    return bytes;
}

TEST(CompanionList, OffsetsAndLengthsOutsideTheFileGiveNoItems)
{
    // "pad" puts the list at offset 3. The file is 3 + 2 + (2 + 7) + (2 + 7) = 23 bytes.
    const QByteArray file = QByteArray("pad") + storedList({"Private", "Company"});
    struct Case { const char *what; QByteArray bytes; QString offset; QStringList items; bool problem; };
    // Offsets are hexadecimal text. With 23 bytes, the count's second byte past the end is offset
    // 16 (22), and just past the end is 17 (23). Setting the first byte to 05 claims five items
    // where one is stored. Cutting "abc" to one byte leaves a length of 3 that runs past the file.
    // In every failing case no items come back at all.
    const Case cases[] = {
        {"a list at its offset", file, "3", {"Private", "Company"}, false},
        {"leading zeros", file, "0000000000000000000000000003", {"Private", "Company"}, false},
        {"an offset near 2^63", file, "7FFFFFFFFFFFFFFF", {}, true},
        {"the largest 64-bit offset", file, "FFFFFFFFFFFFFFFF", {}, true},
        {"more than 64 bits", file, "10000000000000003", {}, true},
        {"the count's second byte past the end", file, QString::number(file.size() - 1, 16), {}, true},
        {"just past the end", file, QString::number(file.size(), 16), {}, true},
        {"a count larger than the items", storedList({"a"}).replace(0, 1, "\x05"), "0", {}, true},
        {"an item longer than the file", storedList({"abc"}).left(5), "0", {}, true},
        {"an empty list", storedList({}), "0", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CompanionList list = companionListAt(c.bytes, c.offset);
        EXPECT_EQ(list.items, c.items);
        // A problem is reported exactly when one is expected, and its text is printed if the check
        // fails.
        EXPECT_EQ(!list.problem.isEmpty(), c.problem) << list.problem.toStdString();
    }
}

// A form whose combo box keeps its List in the companion at an offset.
class StoredList : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    // Every VBE is kept for the whole test, so a component from an earlier load stays usable after
    // a later load.
    std::vector<std::unique_ptr<VBE>> loaded;

    // Rewrites the project and a form whose combo box List points at the given offset in F.frx,
    // then loads them into a fresh VBE.
    VBComponent *load(const char *offset)
    {
        VBE &vbe = *loaded.emplace_back(std::make_unique<VBE>());
        dir.write("P.vbp", "Type=Exe\r\nForm=F.frm\r\n");
        dir.write("F.frm", QByteArray("VERSION 5.00\r\nBegin VB.Form F \r\n   Begin VB.ComboBox cbo \r\n"
                                      "      List            =   \"F.frx\":") + offset
                               + "\r\n   End\r\nEnd\r\nAttribute VB_Name = \"F\"\r\n");
        EXPECT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
        return vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("F"));
    }
    CompanionList read(VBComponent *form)
    {
        return companionList(*form, *form->Designer()->VBControls().Item(QStringLiteral("cbo")));
    }
};

// The first form reads both items from offset 0. A second load with an offset far past the file
// gives no items and a problem naming both the offset and the file.
TEST_F(StoredList, ReadFromTheCompanionAndSaysWhyNot)
{
    dir.write("F.frx", storedList({"one", "two"}));
    VBComponent *form = load("0000");
    EXPECT_EQ(read(form).items, (QStringList{"one", "two"}));
    EXPECT_TRUE(read(form).problem.isEmpty());

    VBComponent *far = load("7FFFFFFFFFFFFFFF");
    const CompanionList outside = read(far);
    EXPECT_TRUE(outside.items.isEmpty());
    EXPECT_TRUE(outside.problem.contains("7FFFFFFFFFFFFFFF")) << outside.problem.toStdString();
    EXPECT_TRUE(outside.problem.contains("F.frx")) << outside.problem.toStdString();

    // The companion is removed after loading, so each read goes back to the file and reports that
    // it is not found.
    QFile::remove(dir.file("F.frx"));
    EXPECT_TRUE(read(form).problem.contains("not found")) << read(form).problem.toStdString();
}

// Replaces the companion with a link to /dev/zero and then with a FIFO. Reading the first never
// ends, and opening a FIFO for reading waits for a writer, so companionList must turn both away
// from what the path is.
TEST_F(StoredList, DevicesAndPipesAreNotRead)
{
    dir.write("F.frx", storedList({"one"}));
    VBComponent *form = load("0000");
    const QString frx = form->companionFile;
    ASSERT_FALSE(frx.isEmpty());
    struct Case { const char *what; std::function<bool()> make; const char *why; };
    const Case cases[] = {
        {"a link to /dev/zero", [&] { return QFile::remove(frx) && QFile::link("/dev/zero", frx); },
         "it is a link to \"/dev/zero\", outside the project's folders"},
        {"a pipe without a writer", [&] { return QFile::remove(frx) && ::mkfifo(QFile::encodeName(frx), 0600) == 0; },
         "not a regular file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Stops the test if the link or FIFO cannot be made, so no case runs against the plain
        // file.
        ASSERT_TRUE(c.make());
        const CompanionList list = read(form); // returns at once, without reading the device
        EXPECT_TRUE(list.items.isEmpty());
        EXPECT_TRUE(list.problem.contains(QLatin1String(c.why))) << list.problem.toStdString();
    }
}

} // namespace
