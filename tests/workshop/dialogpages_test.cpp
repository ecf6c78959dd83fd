#include "pagefixture.h"

#include <longcapitals.h>

#include <runtime/colors.h>
#include <scriptedprompts.h>
#include <workshop/dialogbridge.h>
#include <workshop/modifydialog.h>

#include <QComboBox>
#include <QScreen>

using workshoptest::PageDriver;
using workshoptest::RunnerFixture;
using workshop::frmDlg;

namespace {

forms::Control &ctl(frmDlg &d, const QString &name) { return PageDriver::control(d, name); }
QString text(frmDlg &d, const QString &name) { return ctl(d, name).getProperty("Text").toString(); }


const QStringList ThreePages = {
    "FORM{", "FORM ?=One", "TEXT NAME=A, ?=First", "}",
    "FORM{", "FORM ?=Two", "TEXT NAME=B", "CHEC NAME=C, ?=Check", "}",
    "FORM{", "FORM ?=Three", "COMB NAME=K, LIST=x|y|z", "}",
    "CODE{", "<%=A & \",\" & B & \",\" & C & \",\" & K%>", "}",
};

TEST(DialogPages, NextAndPreviousKeepTheValues)
{
    RunnerFixture f;
    PageDriver pages;
    bool prevOnFirst = true, prevOnSecond = false;
    QString nextCaption;
    pages.then([&](frmDlg &d) {
             prevOnFirst = d.cmdPrev.Enabled();
             PageDriver::type(ctl(d, "A"), "a1");
             PageDriver::click(d.cmdNext);
         })
        .then([&](frmDlg &d) {
            prevOnSecond = d.cmdPrev.Enabled();
            PageDriver::type(ctl(d, "B"), "b2");
            PageDriver::click(ctl(d, "C"));
            PageDriver::click(d.cmdNext);
        })
        .then([](frmDlg &d) {
            static_cast<forms::ComboBox &>(ctl(d, "K")).setListIndex(2);
            PageDriver::click(d.cmdPrev);
        })
        .then([](frmDlg &d) {
            EXPECT_EQ(text(d, "B"), "b2") << "page 2 with its values";
            EXPECT_EQ(ctl(d, "C").getProperty("Value").toString(), "1");
            EXPECT_EQ(d.cmdNext.Caption(), "Next...");
            PageDriver::click(d.cmdNext);
        })
        .then([&](frmDlg &d) {
            EXPECT_EQ(static_cast<forms::ComboBox &>(ctl(d, "K")).ListIndex(), 2) << "page 3 with its values";
            nextCaption = d.cmdNext.Caption();
            PageDriver::click(d.cmdNext);
        });
    EXPECT_EQ(f.run(ThreePages), "a1,b2,True,z\r\n");
    EXPECT_EQ(pages.captions, QStringList({"One", "Two", "Three", "Two", "Three"}));
    EXPECT_FALSE(prevOnFirst);
    EXPECT_TRUE(prevOnSecond);
    EXPECT_EQ(nextCaption, "Finish");
    EXPECT_EQ(f.shownOutputs.size(), 1);
}

// Controls that report events are elements of the dialog's control arrays; Previous
// gives them their values back, and the named controls after them keep theirs too.
TEST(DialogPages, PreviousRestoresEventControlsAndCodeLists)
{
    RunnerFixture f;
    PageDriver pages;
    // An element's index, as the page's registry gives it.
    const auto at = [](frmDlg &d, const QString &token) {
        const QString registry = d.txtInfo.Text();
        const qsizetype start = registry.indexOf(token + u'&') + token.size() + 1;
        return registry.mid(start, registry.indexOf(u')', start) - start).toInt();
    };
    const auto values = [&](frmDlg &d) {
        return QStringList{QString::number(d.arbtn(at(d, "RADI.(R1")).Value()),
                           QString::number(d.arbtn(at(d, "RADI.(R2")).Value()),
                           QString::number(d.achk(at(d, "CHEC.(C")).Value()),
                           QString::number(d.arCmb(at(d, "COMB.(K")).ListIndex()),
                           QString::number(d.m_lst(at(d, "MLIS.(M")).ListIndex()), text(d, "T")};
    };
    QStringList entered, restored, registries;
    pages.then([&](frmDlg &d) {
             registries << d.txtInfo.Text();
             PageDriver::click(d.arbtn(at(d, "RADI.(R2")));
             PageDriver::click(d.achk(at(d, "CHEC.(C")));
             d.arCmb(at(d, "COMB.(K")).setListIndex(2);
             d.m_lst(at(d, "MLIS.(M")).SetStrPos(3);
             PageDriver::type(ctl(d, "T"), "typed");
             entered = values(d);
             PageDriver::click(d.cmdNext);
         })
        .then(PageDriver::previous())
        .then([&](frmDlg &d) {
            registries << d.txtInfo.Text();
            restored = values(d);
            PageDriver::click(d.cmdNext);
        })
        .then(PageDriver::next());
    const QString out = f.run({"FORM{", "FORM ?=One",
                               "RADI NAME=R1, ?=First, WITHEVENTS=T, DEFAULT=T",
                               "RADI NAME=R2, ?=Second, WITHEVENTS=T",
                               "CHEC NAME=C, ?=Check, WITHEVENTS=T",
                               "COMB NAME=K, LIST=x|y|z, WITHEVENTS=T",
                               "MLIS NAME=M, LIST=one|two|three, HEIGHT=3",
                               "TEXT NAME=T", "}",
                               "FORM{", "FORM ?=Two", "TEXT NAME=U", "}",
                               "CODE{", "<%=R1 & \",\" & R2 & \",\" & C & \",\" & K & \",\" & T%>", "}"});
    EXPECT_EQ(entered, QStringList({"0", "1", "1", "2", "3", "typed"}));
    EXPECT_EQ(restored, entered) << registries.join(" / ").toStdString();
    EXPECT_EQ(pages.captions, QStringList({"One", "Two", "One", "Two"}));
    EXPECT_EQ(out, "False,True,True,z,typed\r\n");
}

TEST(DialogPages, PreviousRestoresTheMarkedLinesOfACodeList)
{
    RunnerFixture f;
    PageDriver pages;
    QString entered, restored;
    int enteredLine = 0, current = 0;
    pages.then([&](frmDlg &d) {
             controls::ucListBox &list = d.m_lst(0);
             list.setMarked(2, true);
             list.setMarked(4, true);
             list.SetStrPos(3);
             entered = list.getValue();
             enteredLine = list.ListIndex();
             PageDriver::click(d.cmdNext);
         })
        .then(PageDriver::previous())
        .then([&](frmDlg &d) {
            const QString registry = d.txtInfo.Text();
            const qsizetype amp = registry.indexOf(u'&') + 1;
            const int index = registry.mid(amp, registry.indexOf(u')') - amp).toInt();
            restored = d.m_lst(index).getValue();
            current = d.m_lst(index).ListIndex();
            PageDriver::click(d.cmdNext);
        })
        .then(PageDriver::next());
    const QString out = f.run({"FORM{", "FORM ?=One", "MLIS NAME=M, LIST=one|two|one|two|three, HEIGHT=5", "}",
                               "FORM{", "FORM ?=Two", "TEXT NAME=U", "}", "CODE{", "<%=M%>", "}"});
    EXPECT_EQ(entered, "two\r\ntwo\r\n");
    EXPECT_EQ(restored, entered);
    EXPECT_EQ(enteredLine, 3);
    EXPECT_EQ(current, 3) << "the third line, not the first one reading the same";
    EXPECT_EQ(out, "two\r\ntwo\r\n\r\n");
}

// A page is laid out the same whatever page came before it: a caption above the last
// box of one page does not move the first row of the next.
TEST(DialogPages, APageLooksTheSameAfterAnyPage)
{
    const auto topOfC = [](const QStringList &script, int pagesBefore) {
        RunnerFixture f;
        PageDriver pages;
        double top = -1;
        for (int i = 0; i < pagesBefore; ++i)
            pages.then(PageDriver::next());
        pages.then([&](frmDlg &d) {
            top = ctl(d, "C").Top();
            PageDriver::click(d.cmdNext);
        });
        f.run(script);
        return top;
    };
    const double alone = topOfC({"FORM{", "CHEC NAME=C, ?=Check", "}"}, 0);
    EXPECT_GT(alone, 0);
    EXPECT_EQ(topOfC({"FORM{", "TEXT NAME=T, ?=Caption", "}", "FORM{", "CHEC NAME=C, ?=Check", "}"}, 1), alone);
    EXPECT_EQ(topOfC({"FORM{", "COMB NAME=K, ?=Caption, LIST=a|b", "}", "FORM{", "CHEC NAME=C, ?=Check", "}"}, 1),
              alone);
}

TEST(DialogPages, ContinuationLinesJoinOnAPage)
{
    RunnerFixture f;
    PageDriver pages;
    QString nextCaption, label;
    pages.then([&](frmDlg &d) {
        nextCaption = d.cmdNext.Caption();
        label = ctl(d, "B").getProperty("Caption").toString();
        PageDriver::type(ctl(d, "A"), "x");
        PageDriver::click(d.cmdNext);
    });
    EXPECT_EQ(f.run({"FORM{", "FORM ?=One", "TEXT NAME=A, _", "   ?=First", "CHEC NAME=B, _", "  ?=Two _",
                     "  words", "}", "CODE{", "<%=A & B%>", "}"}),
              "xFalse\r\n");
    EXPECT_EQ(pages.captions, QStringList{"One"});
    EXPECT_EQ(nextCaption, "Finish");
    EXPECT_EQ(label, "Twowords");
}

// A page that an include brings is followed by what comes after the include.
TEST(DialogPages, APageFromAnIncludeSeesThePageAfterIt)
{
    RunnerFixture f;
    f.writeFile("WorkShop/first.txt", "FORM{\r\nFORM ?=One\r\nTEXT NAME=A\r\n}\r\n");
    PageDriver pages;
    QStringList nextCaptions;
    const auto next = [&](frmDlg &d) {
        nextCaptions << d.cmdNext.Caption();
        PageDriver::click(d.cmdNext);
    };
    pages.then(next).then(next);
    f.run({"FILE:first.txt", "FORM{", "FORM ?=Two", "TEXT NAME=B", "}", "CODE{", "}"});
    EXPECT_EQ(pages.captions, (QStringList{"One", "Two"}));
    EXPECT_EQ(nextCaptions, (QStringList{"Next...", "Finish"}));
}

TEST(DialogPages, PreviousOnPageTwoReShowsPageOneWithItsValues)
{
    RunnerFixture f;
    PageDriver pages;
    pages.then([](frmDlg &d) { PageDriver::type(ctl(d, "A"), "typed"); PageDriver::click(d.cmdNext); })
        .then(PageDriver::previous())
        .then([](frmDlg &d) {
            EXPECT_EQ(text(d, "A"), "typed");
            PageDriver::click(d.cmdCancel);
        });
    f.run(ThreePages);
    EXPECT_TRUE(f.shownOutputs.isEmpty()) << "Cancel ends the run without output";
    EXPECT_EQ(pages.shown, 3);
}

TEST(DialogPages, ResultButtonsAndTheirCodes)
{
    struct Case { const char *what; QString button; QStringList captions; QString output; };
    const Case cases[] = {
        {"a word ends the page like Next", "GO", {"P1", "P2"}, "go\r\n"},
        {"1 acts as Previous", "1", {"P1", "P2", "P1", "P2"}, ""},
        {"0 cancels", "0", {"P1", "P2"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RunnerFixture f;
        PageDriver pages;
        bool nextShown = true, prevShown = true;
        pages.then(PageDriver::next()).then([&](frmDlg &d) {
            nextShown = d.cmdNext.Visible();
            prevShown = d.cmdPrev.Visible();
            PageDriver::click(d.btn(0));
        });
        if (c.captions.size() > 2)
            pages.then(PageDriver::next()).then([](frmDlg &d) {
                EXPECT_TRUE(d.cmdNext.Visible()) << "a later first button leaves the standard ones";
                PageDriver::click(d.cmdCancel);
            });
        f.run({"FORM{", "FORM ?=P1", "LABE ?=First", "}",
               "FORM{", "FORM ?=P2", "BUTT NAME=" + c.button + ", ?=Press", "}", "CODE{", "go", "}"});
        EXPECT_EQ(pages.captions, c.captions);
        EXPECT_EQ(f.shownOutputs.join(""), c.output);
        EXPECT_FALSE(nextShown) << "the first BUTT of the run hides Next";
        EXPECT_FALSE(prevShown);
    }
}

TEST(DialogPages, ControlKindsAndGeometry)
{
    struct Case { const char *what; QStringList lines; QString control; QString property; QVariant want; };
    const Case cases[] = {
        {"TEXT without LEN", {"TEXT NAME=T"}, "T", "Width", 2100},
        {"TEXT LEN=50", {"TEXT NAME=T, LEN=50"}, "T", "Width", 5250},
        {"TEXT LEN=3000", {"TEXT NAME=T, LEN=3000"}, "T", "Width", 3000},
        {"COMB LEN=30", {"COMB NAME=K, LEN=30"}, "K", "Width", 3150},
        {"TEXT after CHEC with X=+300", {"CHEC NAME=C", "TEXT NAME=T, X=+300"}, "T", "Left", 400},
        {"caption above: box 240 lower", {"TEXT NAME=T, ?=Cap"}, "T", "Top", 340},
        {"row after a captioned box", {"TEXT NAME=T, ?=Cap", "TEXT NAME=U"}, "U", "Top", 700},
        {"Y=same after a captioned list lines up", {"COMB NAME=K, ?=Cap", "CHEC NAME=C, Y=same, X=3000"}, "C", "Top", 340},
        {"unknown kind moves Y", {"WHAT NAME=a, Y=2000", "TEXT NAME=T"}, "T", "Top", 2000},
        {"CONST value as Y", {"CONST TOP=500", "CONST TOP=900", "TEXT NAME=T, Y=TOP"}, "T", "Top", 500},
        {"MLIS HEIGHT=5: next 1580 below the list", {"MLIS NAME=M, HEIGHT=5", "TEXT NAME=T"}, "T", "Top", 1680},
        {"quoted caption keeps its comma", {"CHEC NAME=C, ?=\"a, b\""}, "C", "Caption", "a, b"},
        {"unquoted caption ends at a comma", {"CHEC NAME=C, ?=a, b"}, "C", "Caption", "a"},
        {"CHEC DEFAULT=true", {"CHEC NAME=C, DEFAULT=true"}, "C", "Value", 1},
        {"CHEC DEFAULT=1", {"CHEC NAME=C, DEFAULT=1"}, "C", "Value", 0},
        {"BACKCOLOR=4 is the palette's red", {"TEXT NAME=T, BACKCOLOR=4"}, "T", "BackColor", 0x000080},
        {"BACKCOLOR=&HFF0000 is blue", {"TEXT NAME=T, BACKCOLOR=&HFF0000"}, "T", "BackColor", 0xFF0000},
        {"BACKCOLOR=red leaves white", {"TEXT NAME=T, BACKCOLOR=red"}, "T", "BackColor", 0xFFFFFF},
        {"LIST items with an empty one", {"LIST NAME=L, LIST=a||b|"}, "L", "ListCount", 3},
        {"LIST INDEX=2", {"LIST NAME=L, LIST=a|b|c, INDEX=2"}, "L", "ListIndex", 2},
        {"LIST DEFAULT= is passed over", {"LIST NAME=L, DEFAULT=x, LIST=a|b"}, "L", "Visible", "True"},
        {"COMB DEFAULT= replaced by the selection", {"COMB NAME=K, DEFAULT=zz, LIST=a|b"}, "K", "Text", "a"},
        {"TEXT DEFAULT with line breaks", {"TEXT NAME=T, HEIGHT=3, DEFAULT=one\x03two"}, "T", "Text", "one\r\ntwo"},
        {"FRAM sizes in twips", {"FRAM NAME=F, HEIGHT=1500, LEN=3000"}, "F", "Width", 3000},
        {"SHAP COLOR=4 BACKCOLOR=2 filled green", {"SHAP COLOR=4, BACKCOLOR=2"}, "0Shp", "FillColor", 0x008000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RunnerFixture f;
        PageDriver pages;
        QString got;
        pages.then([&](frmDlg &d) {
            got = ctl(d, c.control).getProperty(c.property).toString();
            PageDriver::click(d.cmdCancel);
        });
        f.run(QStringList{"FORM{"} + c.lines + QStringList{"}"});
        if (c.want.typeId() == QMetaType::Int && c.property != "ListCount" && c.property != "ListIndex"
            && c.property != "Value" && !c.property.endsWith("Color"))
            EXPECT_NEAR(got.toDouble(), c.want.toDouble(), 14) << "within a pixel";
        else
            EXPECT_EQ(got, c.want.toString());
    }
}

TEST(DialogPages, CaptionsWithLongCapitalLettersKeepTheirControls)
{
    for (const QString &letter : LongCapitalLetters) {
        for (const int count : {2, 300}) {
            SCOPED_TRACE(QString("%1 x%2").arg(letter).arg(count).toStdString());
            RunnerFixture f;
            PageDriver pages;
            QString width;
            pages.then([&](frmDlg &d) {
                width = ctl(d, "T1").getProperty("Width").toString();
                PageDriver::click(d.cmdCancel);
            });
            f.run({"FORM{", "TEXT ?=" + letter.repeated(count) + ", NAME=T1, X=100, Y=100, LEN=20", "}"});
            EXPECT_NEAR(width.toDouble(), 2100, 14);
        }
    }
}

TEST(DialogPages, LayoutOfThePage)
{
    RunnerFixture f;
    PageDriver pages;
    double width = 0, nextLeft = 0, lineY = 0;
    bool scroll = true;
    pages.then([&](frmDlg &d) {
        width = d.Width();
        nextLeft = d.cmdNext.Left();
        lineY = d.Line1.Y1();
        scroll = d.vs.Visible();
        PageDriver::click(d.cmdCancel);
    });
    f.run({"FORM{", "TEXT NAME=T", "}"});
    EXPECT_NEAR(width, 6850, 14) << "a narrow page is 6500 + 350 wide";
    EXPECT_NEAR(nextLeft, 6500 + 220 - 1200, 14);
    EXPECT_EQ(lineY, 500);
    EXPECT_FALSE(scroll);
}

TEST(DialogPages, TallPageScrolls)
{
    RunnerFixture f;
    PageDriver pages;
    pages.then([&](frmDlg &d) {
        EXPECT_TRUE(d.vs.Visible());
        const double top = d.pic.Top(), height = d.pic.Height();
        d.vs.setValue(300);
        EXPECT_EQ(d.pic.Top(), top - 300);
        d.vs.setValue(0);
        EXPECT_EQ(d.pic.Top(), top);
        EXPECT_EQ(d.pic.Height(), height);
        PageDriver::click(d.cmdCancel);
    });
    f.run({"FORM{", "TEXT NAME=T, Y=40000", "}"});
}

// Pages with controls far larger than any screen stay within its free area:
// the buttons on the dialog, scroll bars to reach the rest.
TEST(DialogPages, HugePagesStayOnTheScreen)
{
    struct Case {
        const char *what;
        QString line;
        bool wide;
        bool tall;
    };
    const Case cases[] = {
        {"the widest text box", "TEXT NAME=T, LEN=2147483647", true, false},
        {"wider than the screen", "TEXT NAME=T, LEN=30000", true, false},
        {"a box far down", "TEXT NAME=T, Y=2147483000", false, true},
        {"both", "TEXT NAME=T, LEN=2147483647, Y=2147483000", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RunnerFixture f;
        PageDriver pages;
        pages.then([&](frmDlg &d) {
            const QRect area = d.window()->screen()->availableGeometry();
            const QRect frame = d.window()->frameGeometry();
            EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width()
                                              << "x" << frame.height();
            // On the dialog: across whole, their tops inside (the layout lets
            // the buttons' lower edge touch the bottom frame).
            const QRect client = d.window()->rect();
            const auto onDialog = [&](forms::Control &control) {
                const QRect at(control.widget()->mapTo(d.window(), QPoint(0, 0)), control.widget()->size());
                return client.contains(at.topLeft()) && at.right() <= client.right() && at.top() + 10 < client.bottom();
            };
            for (forms::Control *button : std::initializer_list<forms::Control *>{&d.cmdNext, &d.cmdPrev, &d.cmdCancel})
                EXPECT_TRUE(onDialog(*button)) << button->Name().toStdString();
            EXPECT_EQ(d.hs.Visible(), c.wide);
            EXPECT_EQ(d.vs.Visible(), c.tall);
            EXPECT_GT(d.vs.Max(), 0);
            if (c.wide) {
                EXPECT_TRUE(onDialog(d.hs));
                const double left = d.pic.Left();
                d.hs.setValue(d.hs.SmallChange());
                EXPECT_NEAR(d.pic.Left(), left - d.hs.SmallChange(), 15) << "the page moves left";
                d.hs.setValue(0);
                EXPECT_NEAR(d.pic.Left(), left, 15);
            }
            // The page area is drawn on an image of its size: a control far
            // out does not make it endless.
            if (c.tall) {
                d.vs.setValue(d.vs.Max());
                EXPECT_LE(d.pic.Height(), 300000);
                d.vs.setValue(0);
            }
            if (c.wide) {
                d.hs.setValue(d.hs.Max());
                EXPECT_LE(d.pic.Width(), 70000);
                d.hs.setValue(0);
            }
            PageDriver::click(d.cmdCancel);
        });
        f.run({"FORM{", c.line, "}"});
        EXPECT_EQ(pages.shown, 1);
    }
}

const QStringList EventScript = {
    "FORM{", "FORM NAME=Ask, ?=Events",
    "TEXT NAME=Who, DEFAULT=me",
    "CHEC NAME=Opt, ?=Option, WITHEVENTS=T",
    "BUTT NAME=Done, ?=Done, WITHEVENTS=T, FINISH=T",
    "}",
    "CODE{",
    "<%",
    "Sub Form_Click(P, E)",
    "=P & \"/\" & E & \"/\" & Who & \";\"",
    "If E = \"OPT\" Then",
    "MODIFY(\"Who\", \"Default=changed\")",
    "MODIFY(\"ME\", \"Caption=New title\")",
    "End If",
    "If E = \"DONE\" Then",
    "UNLOAD(\"Bye\")",
    "End If",
    "End Sub",
    "=SHOW(\"Ask\")",
    "%>",
    "}",
};

TEST(DialogPages, EventsCallFormClickAndModifyChangesShownControls)
{
    RunnerFixture f;
    PageDriver pages;
    QString who, caption;
    pages.then([&](frmDlg &d) {
        PageDriver::click(d.achk(0));
        who = text(d, "WHO");
        caption = d.Caption();
        PageDriver::click(d.btn(0));
        QTest::qWait(300); // the page closes 100 ms after the event
    });
    const QString out = f.run(EventScript);
    EXPECT_EQ(who, "changed");
    EXPECT_EQ(caption, "New title");
    EXPECT_EQ(out, "ASK/OPT/me;ASK/DONE/changed;Bye");
    EXPECT_FALSE(f.engine.state().bEvent) << "the lock is released";
    EXPECT_TRUE(f.box.messages.isEmpty()) << f.box.texts.join("|").toStdString();
}

TEST(DialogPages, NamedFormBetweenPagesIsNotCountedOnPrevious)
{
    RunnerFixture f;
    PageDriver pages;
    const auto typeAndNext = [](const QString &name, const QString &value) {
        return [=](frmDlg &d) {
            PageDriver::type(ctl(d, name), value);
            PageDriver::click(d.cmdNext);
        };
    };
    QString back;
    pages.then(typeAndNext("A", "1"))
        .then(typeAndNext("B", "2"))
        .then(typeAndNext("C", "3"))
        .then(PageDriver::previous())
        .then([&](frmDlg &d) {
            back = d.Caption();
            EXPECT_EQ(text(d, "C"), "3");
            PageDriver::click(d.cmdNext);
        })
        .then(PageDriver::next());
    const QString out = f.run({"FORM{", "FORM ?=A", "TEXT NAME=A", "}",
                               "FORM{", "FORM NAME=N, ?=Named", "TEXT NAME=N1", "}",
                               "FORM{", "FORM ?=B", "TEXT NAME=B", "}",
                               "FORM{", "FORM ?=C", "TEXT NAME=C", "}",
                               "FORM{", "FORM ?=D", "TEXT NAME=D", "}",
                               "CODE{", "<%=A & B & C%>", "}"});
    EXPECT_EQ(back, "C");
    EXPECT_EQ(out, "123\r\n");
}

TEST(DialogPages, ValuesWithMarkersComeBackUnchanged)
{
    RunnerFixture f;
    PageDriver pages;
    const QString value = "x<(y" + QString(QChar(6)) + "z";
    pages.then([&](frmDlg &d) {
             static_cast<forms::TextBox &>(ctl(d, "A")).setText(value);
             PageDriver::click(d.cmdNext);
         })
        .then(PageDriver::previous())
        .then([&](frmDlg &d) {
            EXPECT_EQ(text(d, "A"), value);
            PageDriver::click(d.cmdNext);
        })
        .then(PageDriver::next());
    EXPECT_EQ(f.run({"FORM{", "TEXT NAME=A", "}", "FORM{", "TEXT NAME=B", "}", "CODE{", "<%=A%>", "}"}),
              value + "\r\n");
    EXPECT_TRUE(f.box.messages.isEmpty());
}

TEST(DialogPages, NextCheckSkipsButtonsAndRequiresTexts)
{
    RunnerFixture f;
    PageDriver pages;
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    int tries = 0;
    pages.then([&](frmDlg &d) {
        PageDriver::click(d.cmdNext); // the empty VALID box keeps the page
        ++tries;
        EXPECT_TRUE(d.Visible());
        PageDriver::type(ctl(d, "T"), "x");
        PageDriver::click(d.cmdNext);
    });
    f.run({"FORM{", "BUTT NAME=Result, FINISH=T", "TEXT NAME=T, VALID=Please type", "}", "CODE{", "<%=T%>", "}"});
    EXPECT_EQ(prompts.texts(), QStringList{"Please type"});
    EXPECT_EQ(f.engine.state().sOutput, "x\r\n");
}

TEST(DialogPages, RequiredChangeListKeepsNextDisabled)
{
    RunnerFixture f;
    PageDriver pages;
    bool before = true, after = false;
    pages.then([&](frmDlg &d) {
        before = d.cmdNext.Enabled();
        PageDriver::type(ctl(d, "AB"), "q"); // not the listed box
        EXPECT_FALSE(d.cmdNext.Enabled()) << "whole names only";
        PageDriver::type(ctl(d, "B"), "k");
        after = d.cmdNext.Enabled();
        PageDriver::click(d.cmdNext);
    });
    f.run({"FORM{", "TEXT NAME=AB", "TEXT NAME=B, MODIFIED=T", "}", "CODE{", "<%=B%>", "}"});
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    EXPECT_EQ(f.engine.state().sOutput, "k\r\n");
}

TEST(DialogPages, OptionBoxesWithEventsOnALaterPage)
{
    RunnerFixture f;
    PageDriver pages;
    QString registry;
    bool first = false;
    pages.then(PageDriver::next()).then([&](frmDlg &d) {
        registry = d.txtInfo.Text();
        first = d.arbtn(1).Value();
        PageDriver::click(d.cmdNext);
    });
    f.run({"FORM{", "RADI NAME=R0, WITHEVENTS=T", "}",
           "FORM{", "RADI NAME=R1, WITHEVENTS=T, DEFAULT=T", "RADI NAME=R2, WITHEVENTS=T", "}",
           "CODE{", "<%=R1%>", "}"});
    EXPECT_EQ(registry, "RADI.(R1&1)|RADI.(R2&2)|");
    EXPECT_EQ(f.engine.state().sOutput, "True\r\n");
    EXPECT_TRUE(first) << "the DEFAULT=T box stays selected";
}

TEST(DialogPages, ShowOfAnUnknownFormAndNoShow)
{
    RunnerFixture f;
    const QString out = f.run({"FORM{", "FORM NAME=Quiet", "TEXT NAME=Q, DEFAULT=preset", "}",
                               "CODE{", "<% SHOW(\"Nothing\") %>", "<% NOSHOW(\"Quiet\") %>", "<%=Q%>", "}"});
    EXPECT_EQ(f.box.messages, QStringList{"Show function Error. Use Form{} script as parameter."});
    EXPECT_EQ(out, "\r\n\r\npreset\r\n");
}

TEST(DialogPages, ModifyRewritesStoredForms)
{
    struct Case { const char *what; QString line; QString attributes; QString want; };
    const Case cases[] = {
        {"only COLOR changes", "TEXT NAME=T,BACKCOLOR=5,COLOR=3", "COLOR=12", "TEXT NAME=T,BACKCOLOR=5,COLOR=12"},
        {"INDEX= is not X=", "LIST NAME=T,INDEX=2,X=5", "X=9", "LIST NAME=T,INDEX=2,X=9"},
        {"missing key appended", "TEXT NAME=T", "Y=7", "TEXT NAME=T,Y=7"},
        {"quoted value stored between Chr(6)", "TEXT NAME=T,DEFAULT=a", "DEFAULT=\"x, y\"",
         "TEXT NAME=T,DEFAULT=\x06x, y\x06"},
        {"old quoted value replaced whole", "TEXT NAME=T,DEFAULT=\"a,b\",X=1", "DEFAULT=c",
         "TEXT NAME=T,DEFAULT=c,X=1"},
        {"blanks around = (fault)", "TEXT NAME=T, COLOR = 3", "COLOR=12", "TEXT NAME=T, COLOR=12"},
        {"a quoted value keeps later pairs", "TEXT NAME=T", "DEFAULT=\"a\",X=5", "TEXT NAME=T,DEFAULT=\x06" "a\x06,X=5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString forms = QString(QChar(1)) + "PG" + QChar(1) + "FORM{\r\nFORM  NAME=PG\r\n" + c.line
                        + "\r\nLABE   ?=after\r\n}\r\n" + QChar(2);
        EXPECT_EQ(workshop::modifyStoredForm(forms, "pg.t", c.attributes), "");
        const QString want = QString(QChar(1)) + "PG" + QChar(1) + "FORM{\r\nFORM NAME=PG\r\n" + c.want
                             + "\r\nLABE   ?=after\r\n}\r\n" + QChar(2);
        EXPECT_EQ(forms, want);
    }
    QString forms;
    EXPECT_EQ(workshop::modifyStoredForm(forms, "pg.t", "X=1"), "Dialog not found.");
    EXPECT_EQ(workshop::modifyStoredForm(forms, "pg", "X=1"), "Use Modify(\"MyForm.myTxt\",\"default=string\") syntax");
}

TEST(DialogPages, DialogEventCallIsQuotedSafely)
{
    EXPECT_EQ(workshop::dialogEventCall("PG", "DB_L,a\"):Call X(\""), "Call Form_Click(\"PG\",\"DB_L,a):Call X(\")");
}

} // namespace

namespace {

TEST(DialogPages, MultiLineTextValuesAndTheirReturn)
{
    RunnerFixture f;
    PageDriver pages;
    pages.then([](frmDlg &d) {
             static_cast<forms::TextBox &>(d.tbx(0)).setText("a\r\nb   ");
             PageDriver::click(d.cmdNext);
         })
        .then(PageDriver::previous())
        .then([](frmDlg &d) {
            EXPECT_EQ(d.tbx(0).Text(), "a\r\nb\r\n") << "the editor shows the page's last value";
            PageDriver::click(d.cmdNext);
        })
        .then(PageDriver::next());
    EXPECT_EQ(f.run({"FORM{", "TEXT NAME=M, HEIGHT=3", "}", "FORM{", "LABE ?=x", "}", "CODE{", "<%=M%>", "}"}),
              "a\r\nb\r\n\r\n");
}

} // namespace

namespace {

TEST(DialogPages, LinksOpenTheirTargetAndHelpShowsThePageHelp)
{
    RunnerFixture f;
    PageDriver pages;
    QStringList opened;
    long labelColor = 0;
    QString help;
    bool helpShown = false;
    pages.then([&](frmDlg &d) {
        d.openLink = [&](const QString &target) { opened << target; };
        PageDriver::click(d.lblRef(0));
        labelColor = d.lblRef(0).ForeColor();
        PageDriver::click(d.btn(0));
        EXPECT_TRUE(d.Visible()) << "a link button keeps the page";
        PageDriver::click(d.cmdHelp);
        helpShown = d.txtHelp.Visible();
        help = d.txtHelp.Text();
        PageDriver::click(d.cmdNext);
    });
    f.run({"FORM{", "HELP Press Next", "two", "END", "END HELP", "HREF ?=Site, DEFAULT=http://example.org",
           "BUTT NAME=B, ?=Open, DEFAULT=notes.txt, FINISH=T", "}", "CODE{", "}"});
    EXPECT_EQ(opened, QStringList({"http://example.org", "notes.txt"}));
    EXPECT_EQ(labelColor, vb::QBColor(8)) << "a visited link turns grey";
    EXPECT_TRUE(helpShown);
    EXPECT_EQ(help, " Press Next\r\ntwo\r\nEND\r\n") << "a line of three characters is help text";
}

TEST(DialogPages, APageWithoutHelpHidesTheHelpButton)
{
    RunnerFixture f;
    PageDriver pages;
    bool visible = true;
    pages.then([&](frmDlg &d) {
        visible = d.cmdHelp.Visible();
        PageDriver::click(d.cmdCancel);
    });
    f.run({"FORM{", "LABE ?=x", "}"});
    EXPECT_FALSE(visible);
}

const QStringList ClosingScript = {
    "FORM{", "FORM NAME=Ask",
    "TEXT NAME=Must, MODIFIED=T",
    "BUTT NAME=Done, ?=Done, WITHEVENTS=T, FINISH=T",
    "}",
    "CODE{",
    "<%",
    "Sub Form_Click(P, E)",
    "UNLOAD(\"Done\")",
    "End Sub",
    "=SHOW(\"Ask\")",
    "%>",
    "}",
};

TEST(DialogPages, CloseFromAnEventGivesItsTextOrZeroWhileInputIsRequired)
{
    for (bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "nothing typed");
        RunnerFixture f;
        PageDriver pages;
        pages.then([&](frmDlg &d) {
            if (typed)
                PageDriver::type(ctl(d, "MUST"), "x");
            PageDriver::click(d.btn(0));
            QTest::qWait(300);
        });
        EXPECT_EQ(f.run(ClosingScript), typed ? "Done" : "0");
    }
}

TEST(DialogPages, ShowFromAnEventOfAShownPageIsRefused)
{
    RunnerFixture f;
    PageDriver pages;
    pages.then([](frmDlg &d) {
        PageDriver::click(d.btn(0));
        EXPECT_TRUE(d.Visible()) << "the page is unharmed";
        PageDriver::click(d.cmdNext);
    });
    f.run({"FORM{", "FORM NAME=Ask", "BUTT NAME=Go, ?=Go, WITHEVENTS=T, FINISH=T", "}", "CODE{", "<%",
           "Sub Form_Click(P, E)", "SHOW(\"Ask\")", "End Sub", "=SHOW(\"Ask\")", "%>", "}"});
    EXPECT_EQ(f.box.messages, QStringList{"A dialog page cannot be shown while another page is on the screen."});
    EXPECT_EQ(f.engine.state().sOutput, "2");
}

TEST(DialogPages, ANameUsedOnAnEarlierPage)
{
    for (int button : {vb::vbOK, vb::vbCancel}) {
        SCOPED_TRACE(button == vb::vbOK ? "OK goes on" : "Cancel stops");
        RunnerFixture f;
        PageDriver pages;
        testsupport::ScriptedPrompts prompts;
        prompts.answer(button);
        pages.then(PageDriver::next());
        if (button == vb::vbOK)
            pages.then(PageDriver::previous()).then(PageDriver::next()).then(PageDriver::next());
        f.run({"FORM{", "TEXT NAME=A", "}", "FORM{", "TEXT NAME=a", "}", "CODE{", "end", "}"});
        ASSERT_EQ(prompts.records().size(), 1) << "a re-shown page does not ask again";
        EXPECT_TRUE(prompts.records()[0].text.startsWith("Variable name A was previously defined\r\nUse another name.\r\n"))
            << prompts.records()[0].text.toStdString();
        EXPECT_EQ(prompts.records()[0].buttons & 7, vb::vbOKCancel);
        EXPECT_EQ(f.engine.state().sOutput, button == vb::vbOK ? "end\r\n" : "");
    }
}

TEST(DialogPages, DoubleClickEventsWaitForTheRunningOne)
{
    RunnerFixture f;
    workshop::DialogSession session;
    f.engine.state().bEvent = true;
    workshop::mBtn_FormEvent(f.engine, session, "DBL_L");
    workshop::mBtn_FormEvent(f.engine, session, "CLICK");
    workshop::mBtn_FormEvent(f.engine, session, "DBL_M");
    EXPECT_EQ(session.sLock, "DBL_M") << "only the last double click waits; plain clicks are lost";
    f.engine.state().bEvent = false;
    f.engine.RunCode("Sub Form_Click(P, E)\t=E & \";\"\tEnd Sub:");
    workshop::mBtn_FormEvent(f.engine, session, "X");
    EXPECT_EQ(f.engine.state().sOutput, "X;");
    EXPECT_FALSE(f.engine.state().bEvent);
    session.dlg.Unload();
}

} // namespace

namespace {

TEST(DialogPages, StoredModifyChangesTheNextShow)
{
    RunnerFixture f;
    PageDriver pages;
    QString text;
    long color = 0;
    pages.then([&](frmDlg &d) {
        text = ctl(d, "T").getProperty("Text").toString();
        color = ctl(d, "C").ForeColor();
        PageDriver::click(d.cmdNext);
    });
    f.run({"FORM{", "FORM NAME=Ask", "TEXT NAME=T, DEFAULT=old", "CHEC NAME=C, ?=Box, COLOR = 3", "}", "CODE{",
           "<% Dim Q", "Q =[[default=\"new, text\"]]", "MODIFY(\"Ask.T\", Q)",
           "MODIFY(\"Ask.C\", \"COLOR=12\")", "=SHOW(\"Ask\") %>", "}"});
    EXPECT_EQ(text, "new, text");
    EXPECT_EQ(color, vb::QBColor(12)) << "a pair written with blanks around = is found";
    EXPECT_TRUE(f.box.messages.isEmpty()) << f.box.texts.join("|").toStdString();
}

} // namespace

namespace {

// A page taller than the screen goes to its top with the title bar on the
// screen (Top 10 twips put the client area there and the title bar above).
TEST(DialogPages, TallPageKeepsItsTitleBarOnTheScreen)
{
    RunnerFixture f;
    PageDriver pages;
    QRect shown;
    QRect frame;
    QRect area;
    pages.then([&](frmDlg &d) {
        shown = d.window()->geometry();
        frame = d.window()->frameGeometry();
        area = d.window()->screen()->availableGeometry();
        EXPECT_TRUE(d.vs.Visible()) << "the page scrolls";
        PageDriver::click(d.cmdCancel);
    });
    QStringList page = {"FORM{", "FORM ?=Tall"};
    for (int i = 0; i < 90; ++i)
        page << QStringLiteral("TEXT NAME=T%1, ?=Field %1").arg(i);
    f.run(page << "}" << "CODE{" << "x" << "}");
    EXPECT_GE(frame.top(), area.top()) << "the title bar on the screen";
    EXPECT_LE(shown.bottom(), area.bottom());

    struct Case {
        const char *what;
        QRect client;
        QRect frame;
        QRect area;
        QPoint want;
    };
    const Case cases[] = {
        {"framed", {100, 50, 400, 300}, {99, 29, 402, 322}, {0, 0, 1600, 1000}, {100, 21}},
        {"not framed yet: the title bar's height stands in", {100, 1, 400, 300}, {100, 1, 400, 300},
         {0, 0, 1600, 1000}, {100, 24}},
        {"a panel over the screen's top", {100, 50, 400, 300}, {99, 29, 402, 322}, {0, 30, 1600, 970}, {100, 51}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::clientAtScreenTop(c.client, c.frame, c.area, 24), c.want);
    }
}

} // namespace
