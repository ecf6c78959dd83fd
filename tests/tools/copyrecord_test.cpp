#include <tools/copyrecord.h>

#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace tools;

TEST(CopyRecord, ExclusionKeysFollowTheKindOfLine)
{
    struct Case { const char *what; QString choice; QString line; LineKind kind; QString key; };
    const Case cases[] = {
        {"property", "CommandButton  cmdOK", "Caption = OK", LineKind::Property, " cmdOK.Caption="},
        {"property value with a bracket keeps its name",
         "CommandButton  cmdOK", "Caption = Open (F3)", LineKind::Property, " cmdOK.Caption="},
        {"handler up to its bracket", "Events of cmdOK", "Private Sub cmdOK_Click() ", LineKind::Handler,
         "of cmdOK.Private Sub cmdOK_Click(="},
        {"array element", "OptionButton  optKind(1)", "Caption = Two", LineKind::Property, " optKind(1).Caption="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(exclusionKey(c.choice, exclusionItem(c.line, c.kind)), c.key);
    }
    EXPECT_EQ(exclusionItem("NoBlank=1", LineKind::Property), "") << "no \" =\": no item";
    EXPECT_EQ(exclusionKey("Header", "Caption"), "") << "no blank in the choice: no key";
}

TEST(CopyRecord, UncheckAndCheckKeepOneEntryPerLine)
{
    Exclusions ex;
    ex.markLine("CommandButton  cmdOK", "Caption = Open (F3)", false);
    EXPECT_EQ(ex.text(), " cmdOK.Caption=0,");
    ex.markLine("CommandButton  cmdOK", "Caption = Open (F3)", false);
    EXPECT_EQ(ex.text(), " cmdOK.Caption=0,") << "unchecking again replaces the entry";
    ex.markLine("CommandButton  cmdOK", "Height = 375", false);
    EXPECT_TRUE(ex.propertyExcluded(" cmdOK.", "Caption"));
    EXPECT_FALSE(ex.propertyExcluded(" cmdOK.", "Width"));
    ex.markLine("CommandButton  cmdOK", "Caption = Open (F3)", true);
    EXPECT_EQ(ex.text(), " cmdOK.Height=0,");
    ex.markLine("Events of cmdOK", "Private Sub cmdOK_Click()", false);
    EXPECT_TRUE(ex.handlerExcluded("Private Sub cmdOK_Click()"));
    EXPECT_FALSE(ex.handlerExcluded("Private Sub cmdOK_GotFocus()"));
}

TEST(CopyRecord, BuildAndRead)
{
    const QString header = headerEntry();
    EXPECT_EQ(buildCopyRecord("Form1", {}, ""), "");
    EXPECT_EQ(buildCopyRecord("Form1", {header}, ""), "") << "the header alone takes nothing";
    EXPECT_EQ(buildCopyRecord("Form1", {header, "Label  lblA", "Events of cmdOK"}, ","),
              "+Form1{Label  lblA,Events of cmdOK,}") << "a one-character exclusion string is not written";
    const QString record = buildCopyRecord("Form1", {"Label  lblA"}, " lblA.Caption=0,");
    EXPECT_EQ(record, "+Form1{Label  lblA,}[ lblA.Caption=0,]");

    const std::optional<CopyRecord> read = parseCopyRecord(record);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->component, "Form1");
    EXPECT_EQ(read->choices, QStringList{"Label  lblA"});
    EXPECT_EQ(read->exclusions, "[ lblA.Caption=0,]");

    const std::optional<CopyRecord> lastDropped = parseCopyRecord("+Form1{a,b}");
    ASSERT_TRUE(lastDropped);
    EXPECT_EQ(lastDropped->choices, QStringList{"a"});
    for (const char *refused : {"+Form1{}", "x", "{a,}", "", "+Form1 a,"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(parseCopyRecord(refused));
    }
}

TEST(CopyRecord, MenuBlocks)
{
    const std::optional<MenuBlock> block = parseMenuBlock("MENU{\r\n&File,mnuFile\r\n x \r\n&Open,mnuFile.mnuOpen\r\nlost}");
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->menuMode);
    EXPECT_EQ(block->from, "MENU");
    EXPECT_EQ(block->lines, (QStringList{"&File,mnuFile", "&Open,mnuFile.mnuOpen"}))
        << "short lines and text after the last line break are left out";

    const std::optional<MenuBlock> oneLine = parseMenuBlock("MENU{&File,mnuFile}");
    ASSERT_TRUE(oneLine);
    EXPECT_FALSE(oneLine->menuMode);
    EXPECT_TRUE(oneLine->lines.isEmpty());
    EXPECT_FALSE(parseMenuBlock("MENU{}"));
    EXPECT_FALSE(parseMenuBlock("MENU{&File,mnuFile\r\n"));
    EXPECT_TRUE(isMenuBlock("menu{x"));

    struct Case { QString line; bool valid; QString caption, parent, name; };
    const Case cases[] = {
        {"&File,mnuFile", true, "&File", "", "mnuFile"},
        {" &Open , mnuFile.mnuOpen", true, "&Open", "mnuFile", "mnuOpen"},
        {"&Odd,.mnuOdd", true, "&Odd", "", ".mnuOdd"},
        {",mnuNone", false, "", "", ""},
        {"no comma", false, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const std::optional<MenuLine> m = parseMenuLine(c.line);
        ASSERT_EQ(m.has_value(), c.valid);
        if (m) {
            EXPECT_EQ(m->caption, c.caption);
            EXPECT_EQ(m->parent, c.parent);
            EXPECT_EQ(m->name, c.name);
        }
    }
}

TEST(CopyRecord, EntriesAndPropertyLines)
{
    EXPECT_EQ(controlEntry("CommandButton", {"cmdOK", -1}), "CommandButton  cmdOK");
    EXPECT_EQ(controlEntry("OptionButton", {"optKind", 2}), "OptionButton  optKind(2)");
    EXPECT_EQ(entryName("OptionButton  optKind(2)"), "optKind(2)");
    EXPECT_EQ(entryClass(headerEntry()), "");
    EXPECT_EQ(parseControlRef("optKind(2)").index, 2);
    EXPECT_EQ(parseControlRef("cmdOK").index, -1);
    EXPECT_EQ(eventsChoiceControl("Events of cmd_OK"), "cmd_OK");

    const std::optional<PropertyAssignment> a = splitPropertyLine("Caption = a = b");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "Caption");
    EXPECT_EQ(a->value, "a = b");
    EXPECT_FALSE(splitPropertyLine("X= 1")) << "the \"=\" must stand at position 3 or later";

    struct Case { QString name; QString value; bool copied; };
    const Case cases[] = {
        {"Caption", "OK", true}, {"Width", "1215", true}, {"Height", "375", true},
        {"Name", "cmdOK", false}, {"Top", "1", false}, {"Left", "1", false}, {"TabIndex", "0", false},
        {"TabStop", "True", false}, {"Index", "1", false}, {"Tab", "x", false}, {"Help", "x", false},
        {"MousePointer", "0", false}, {"Caption", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(isCopiedProperty(c.name, c.value), c.copied);
    }
}
