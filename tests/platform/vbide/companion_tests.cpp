// Finding the binary companion of a designer file (.frx for .frm, ...) in any case.
#include <vbide/projectfiles.h>

#include <tempdir.h>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vbide;

namespace {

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
        found.insert(items.Item(i)->Name(), file.isEmpty() ? QString() : QFileInfo(file).fileName());
    }
    return found;
}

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
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(found.value(QLatin1String(form)), expected);
        EXPECT_EQ(QFileInfo(companionFileOf(dir.file(QLatin1String(form) + QLatin1String(".frm")))).fileName(),
                  expected);
    }
}

} // namespace
