// MODIFY on a page built by the page builder, as a dialog event sees it
// (live mode), and the attribute reader the builder uses.
#include "runnerfixture.h"

#include <longcapitals.h>

#include <runtime/colors.h>
#include <workshop/dialogpage.h>
#include <workshop/dialogsession.h>
#include <workshop/formattributes.h>
#include <workshop/modifydialog.h>

#include <gtest/gtest.h>

#include <functional>

using workshoptest::RunnerFixture;
using workshop::frmDlg;

namespace {

struct LivePage {
    RunnerFixture f;
    workshop::DialogSession s;
    workshop::PageBuilder builder{f.engine, s};

    explicit LivePage(const QStringList &lines)
    {
        for (const QString &line : lines)
            builder.pageLine(line);
        s.dlg.txtInfo.setText(s.page.registry);
        f.engine.state().bEvent = true;
    }
    ~LivePage() { s.dlg.Unload(); }

    void modify(const QString &target, const QString &attributes)
    {
        workshop::ModifyDialogControl(f.engine, s, target + QChar(2) + attributes,
                                      [](const QString &) { return QString(); });
    }
    forms::Control &ctl(const QString &name) { return *s.dlg.findControl(name); }
};

const QStringList Page = {
    "TEXT NAME=T, DEFAULT=old",
    "TEXT NAME=ML, HEIGHT=3",
    "CHEC NAME=C, ?=Check",
    "CHEC NAME=E, ?=Events, WITHEVENTS=T",
    "COMB NAME=K, LIST=a|b",
    "MLIS NAME=M, LIST=one|two|three",
    "SHAP NAME=SH",
    "LABE NAME=LB, ?=Label",
    "BUTT NAME=GO, ?=Go, FINISH=T",
};

TEST(DialogModify, LiveModeChangesOnePropertyOfAShownControl)
{
    struct Case {
        const char *what;
        QString target, attributes;
        std::function<QString(LivePage &)> read;
        QString want;
    };
    const auto prop = [](const QString &name, const QString &property) {
        return [=](LivePage &p) { return p.ctl(name).getProperty(property).toString(); };
    };
    const Case cases[] = {
        {"ME sets the caption whatever the key", "me", "anything=Title", [](LivePage &p) { return p.s.dlg.Caption(); }, "Title"},
        {"COLOR=4 is palette colour 4", "t", "COLOR=4", prop("T", "ForeColor"), QString::number(vb::QBColor(4))},
        {"COLOR=255 is red", "T", "COLOR=255", prop("T", "ForeColor"), "255"},
        {"BACKCOLOR", "T", "BACKCOLOR=2", prop("T", "BackColor"), QString::number(vb::QBColor(2))},
        {"DEFAULT on a text box sets its text", "T", "DEFAULT=new", prop("T", "Text"), "new"},
        {"ENABLED=False on a text locks it", "T", "ENABLED=False", prop("T", "Locked"), "True"},
        {"... and leaves it enabled", "T", "ENABLED=False", prop("T", "Enabled"), "True"},
        {"VISIBLE", "T", "VISIBLE=False", prop("T", "Visible"), "False"},
        {"WIDTH", "T", "WIDTH=3000", prop("T", "Width"), "3000"},
        {"X", "T", "X=600", prop("T", "Left"), "600"},
        {"TOP", "T", "TOP=900", prop("T", "Top"), "900"},
        {"FONTSIZE", "T", "FONTSIZE=12", prop("T", "FontSize"), "12"},
        {"BOLD", "LB", "BOLD=True", prop("LB", "FontBold"), "True"},
        {"CAPTION of a label", "LB", "CAPTION=New", prop("LB", "Caption"), "New"},
        {"check box VALUE=True", "C", "VALUE=True", prop("C", "Value"), "1"},
        {"check box VALUE=word", "C", "VALUE=yes", prop("C", "Value"), "0"},
        {"check box element by its name", "E", "VALUE=1", [](LivePage &p) { return QString::number(p.s.dlg.achk(0).Value()); }, "1"},
        {"LIST a|b|c", "K", "LIST=x|y|z", prop("K", "ListCount"), "3"},
        {"LIST with CR LF on a combo: one item per line", "K", "LIST=x\r\ny", prop("K", "ListCount"), "2"},
        {"INDEX on a combo", "K", "INDEX=1", prop("K", "ListIndex"), "1"},
        {"LIST with CR LF on a code list sets its text", "M", "LIST=p\r\nq", [](LivePage &p) { return p.s.dlg.m_lst(0).List(2); }, "q"},
        {"INDEX on a code list moves to that line", "M", "INDEX=1", [](LivePage &p) { return QString::number(p.s.dlg.m_lst(0).ListIndex()); }, "2"},
        {"SHAPE", "SH", "SHAPE=3", prop("SH", "Shape"), "3"},
        {"multi-line text: its editor", "ML", "DEFAULT=z", [](LivePage &p) { return p.s.dlg.tbx(0).Text(); }, "z"},
        {"a page button found by its tag", "GO", "CAPTION=Run", [](LivePage &p) { return p.s.dlg.btn(0).Caption(); }, "Run"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LivePage page(Page);
        page.modify(c.target, c.attributes);
        EXPECT_EQ(c.read(page), c.want);
        EXPECT_TRUE(page.f.box.messages.isEmpty()) << page.f.box.texts.join("|").toStdString();
    }
}

TEST(DialogModify, LiveModeErrorsGoToTheErrorBox)
{
    struct Case { const char *what; QString args; QString message; };
    const Case cases[] = {
        {"no separator", "T", "Use Modify(\"MyForm.myTxt\",\"default=string\") syntax"},
        {"no key", QString("T") + QChar(2) + "X", "Use Modify(\"MyForm.myTxt\",\"default=string\") syntax"},
        {"unknown control", QString("nope") + QChar(2) + "X=1", "Control NOPE not found."},
        {"colour 16", QString("T") + QChar(2) + "COLOR=16", "Invalid procedure call or argument"},
        {"shape out of range", QString("SH") + QChar(2) + "SHAPE=9", "Invalid property value"},
        {"a property the control lacks", QString("LB") + QChar(2) + "VALUE=1", "Object doesn't support this property or method"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LivePage page(Page);
        workshop::ModifyDialogControl(page.f.engine, page.s, c.args, [](const QString &) { return QString(); });
        EXPECT_EQ(page.f.box.messages, QStringList{c.message});
    }
}

TEST(DialogModify, AttributeReader)
{
    struct Case { const char *what; QString text; QString key; QString want; };
    const Case cases[] = {
        {"after a blank", "TEXT NAME=a", "NAME=", "a"},
        {"any case", "TEXT name=a", "NAME=", "a"},
        {"key at the very start is not found", "NAME=a", "NAME=", ""},
        {"COLOR= inside BACKCOLOR= is passed over", "X BACKCOLOR=4, COLOR=2", "COLOR=", "2"},
        {"quoted value keeps its comma", "X ?=\"a, b\",Y=1", "?=", "a, b"},
        {"quote without its close", "X ?=\"a", "?=", "\"a"},
        {"Chr(6) value taken as written", QString("X ?=") + QChar(6) + " a,b " + QChar(6), "?=", " a,b "},
        {"quote and Chr(3) at the end", QString("X DEFAULT=\"a b\"") + QChar(3), "DEFAULT=", "a b"},
        {"blanks trimmed", "X LEN= 30 ,Y=2", "LEN=", "30"},
        {"absent", "X Y=2", "LEN=", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::GetParamValue(c.text, c.key), c.want);
    }
    script::VariableStore store;
    store.addConstant("TOP", "500");
    EXPECT_EQ(workshop::GetParamValue("X Y=top", "Y=", &store), "500") << "a named constant";
    EXPECT_EQ(workshop::GetParamValue("X Y=\"top\"", "Y=", &store), "top") << "quoted: no look-up";
    const int slot = store.declare("N", vb::Variant(0));
    store.setValue(slot, vb::Variant(QString("1200")));
    EXPECT_EQ(workshop::GetParamValue("X LEN=n", "LEN=", &store), "1200") << "a DIM variable gives its value";
}

TEST(DialogModify, LettersWithLongCapitalsKeepAttributePositions)
{
    for (const QString &letter : LongCapitalLetters) {
        SCOPED_TRACE(letter.toStdString());
        const QString longCaption = letter.repeated(300);
        const QString longLine = "TEXT ?=" + longCaption + ", X=100, Y=100, LEN=20";
        EXPECT_EQ(workshop::GetParamValue(longLine, "LEN="), "20");
        EXPECT_EQ(workshop::GetParamValue(longLine, "?="), longCaption);
        const QString line = "TEXT ?=" + letter.repeated(2) + ", NAME=T1, X=100, LEN=20";
        EXPECT_EQ(workshop::GetParamValue(line, "NAME="), "T1");
        EXPECT_EQ(workshop::GetParamValue(line, "X="), "100");

        // MODIFY finds the control by its name and replaces the key in place.
        const QString head = QString(QChar(1)) + "PG" + QChar(1) + "FORM{\r\n";
        QString forms = head + line + "\r\n}\r\n" + QChar(2);
        EXPECT_EQ(workshop::modifyStoredForm(forms, "pg.t1", "LEN=30"), "");
        EXPECT_EQ(forms, head + "TEXT ?=" + letter.repeated(2) + ", NAME=T1, X=100, LEN=30\r\n}\r\n" + QChar(2));
    }
}

TEST(DialogModify, ColourAndWidthRules)
{
    EXPECT_EQ(workshop::attributeColor("15"), vb::QBColor(15));
    EXPECT_EQ(workshop::attributeColor("16"), 16L);
    EXPECT_EQ(workshop::attributeColor("&HFF0000"), 0xFF0000L);
    EXPECT_FALSE(workshop::attributeColor("red"));
    EXPECT_EQ(workshop::lenWidth("200"), 21000.0);
    EXPECT_EQ(workshop::lenWidth("201"), 201.0);
    EXPECT_FALSE(workshop::lenWidth("wide"));
}

} // namespace
