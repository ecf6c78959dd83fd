// The navigator window's design geometry, captions and tooltips, its Resize
// layout and the enlarging of the code view. Geometry is in twips, relative
// to each control's container.
#include "fixedtexts.h"
#include "frmaddin.h"
#include "navigatorsize.h"

#include <navigator/icons.h>

#include <runtime/app.h>

#include <algorithm>

namespace navigator {

namespace {

struct Box {
    double left, top, width, height;
};

template <class C>
void place(C &control, Box b, const QString &caption = {}, const QString &tip = {})
{
    control.Move(b.left, b.top, b.width, b.height);
    if constexpr (requires { control.setCaption(caption); })
        control.setCaption(caption);
    if (!tip.isEmpty())
        control.setToolTipText(tip);
}

// Bottom row: Frame4 and Frame6 at T, the clip box and Max at T + 90, the
// colour switch at T + 590, where T follows the window's height.
constexpr double Frame4Height = 900;
constexpr double ClipLeft = 4020;

double bottomRowTop(double outerHeight)
{
    return outerHeight - Frame4Height - 550;
}

} // namespace

void frmAddIn::designControls()
{
    const double T = bottomRowTop(MinHeight);
    place(Frame1, {60, 420, 6960, 420});
    place(Frame5, {7080, 360, 3270, 480});
    place(cmbSearch, {60, 120, 2070, 315}, {}, QStringLiteral("Type or select string for Search"));
    cmbSearch.setContainer(Frame5);
    place(Label1, {60, 945, 1140, 210}, QStringLiteral("Components"));
    place(lbxComp1, {1200, 900, 3480, 315}, {}, AllComponentsTip);
    place(lbxComp2, {1200, 900, 3480, 315}, {}, AllComponentsTip);
    lbxComp2.setVisible(false);
    place(txtFind, {4740, 900, 1500, 315}, {}, QStringLiteral("Components Filter"));
    place(Frame2, {60, 1350, 6120, 450});
    place(Frame3, {6240, 1350, 4110, 450}, {}, QStringLiteral("Procedures visibility selector"));
    place(Label2, {60, 1905, 2400, 210}, QStringLiteral("Procedures and Declarations"));
    place(txtFproc, {2520, 1860, 1800, 315}, {}, QStringLiteral("Procedures Filter"));
    place(lbxProc1, {60, 2220, 10270, 1830});
    place(lbxProc2, {60, 2220, 10270, 1830});
    lbxProc2.setVisible(false);
    place(Label3, {60, 4140, 1000, 210}, QStringLiteral("Code View"));
    place(lblSub, {1110, 4140, 5000, 210});
    place(Label5, {6180, 4140, 3600, 210});
    // Long procedure titles and code-point texts end in "..." before the next label.
    // Both show code as it is: an "&" is no access key.
    for (forms::Label *code : {&lblSub, &Label5}) {
        code->setEndEllipsis(true);
        code->setUseMnemonic(false);
    }
    place(txtCode, {60, 4440, 10270, T - 60 - 4440});
    place(Frame4, {60, T, 1560, Frame4Height}, {}, QStringLiteral("All Project \\ Current CodeModule Selector"));
    place(Frame6, {1680, T, 1380, Frame4Height});
    place(cmdMore, {3120, T + 90, 840, 375}, QStringLiteral("Max"), QStringLiteral("Maximize \\ Minimize Code Window"));
    place(txtClip, {ClipLeft, T + 90, MinWidth - 180 - ClipLeft, 780}, {}, QStringLiteral("ClipBook Window"));
    txtClip.setMultiLine(true);
    txtClip.setScrollBars(2);
    place(lstSave, {60, 2220, 1200, 600});
    lstSave.setVisible(false);
    cmdMore.onClick = [this] { cmdMore_Click(); };
}

void frmAddIn::designOptions()
{
    struct Option {
        forms::OptionButton &control;
        forms::Frame *frame;
        Box box;
        const char *caption;
        const char *tip;
    };
    const Option options[] = {
        {optProcAll, &Frame2, {75, 165, 1140, 240}, "All entries", "Shows all Procedures"},
        {optProcSub, &Frame2, {1275, 165, 1140, 240}, "Subs", "Shows only Subs"},
        {optProcFunc, &Frame2, {2475, 165, 1140, 240}, "Functions", "Shows only Functions"},
        {optProcProp, &Frame2, {3675, 165, 1140, 240}, "Properties", "Shows only Properties"},
        {optProcEvent, &Frame2, {4875, 165, 1140, 240}, "Events", "Shows CodeModule Events"},
        {optAllProc, &Frame3, {75, 165, 960, 240}, "All", "Shows All procedures"},
        {optProcPubl, &Frame3, {1075, 165, 960, 240}, "Public", "Shows only Public Procedures"},
        {optProcPriv, &Frame3, {2075, 165, 960, 240}, "Private", "Shows only Private Procedures"},
        {optProcStat, &Frame3, {3075, 165, 960, 240}, "Static", "Shows only Static Procedures"},
        {optProj, &Frame4, {90, 180, 1400, 210}, "Project", "Selects All Project Components"},
        {optCurMod, &Frame4, {90, 420, 1400, 210}, "Current Code", "Selects current CodeModule"},
        {optSelMod, &Frame4, {90, 660, 1400, 210}, "Selected", "Trigger selected component in PLB"},
        {optFirst, &Frame6, {90, 240, 1220, 210}, "First PLB", "First list of Code Links"},
        {optSecond, &Frame6, {90, 540, 1220, 210}, "Second PLB", "Second list of Code Links"},
        {optFndSel, nullptr, {6360, 870, 1800, 240}, "Selected Module", "Current CodeModule in Tolvan"},
        {optFndCur, nullptr, {8220, 870, 2100, 240}, "Current Module", "Current CodeModule in Visual Basic"},
        {optFndAll, nullptr, {6360, 1110, 1800, 240}, "Whole Project", ""},
        {optGroup, nullptr, {8220, 1110, 2100, 240}, "Project group", ""},
    };
    for (const Option &o : options) {
        if (o.frame)
            o.control.setContainer(*o.frame);
        place(o.control, o.box, QString::fromLatin1(o.caption), QString::fromLatin1(o.tip));
    }
    for (forms::OptionButton *first : {&optProcAll, &optAllProc, &optProj, &optFirst, &optFndSel})
        first->setValue(true);

    struct Check {
        forms::CheckBox &control;
        Box box;
        const char *caption;
        const char *tip;
    };
    const Check checks[] = {
        {chkWhole, {5400, 1890, 1350, 240}, "Whole Word", "Check whole/not whole  word"},
        {chkComnt, {6810, 1890, 1650, 240}, "With comments", "Check strings with comments"},
        {chkSub, {8520, 1890, 1000, 240}, "Subs", "Check only Subs or Functions"},
    };
    for (const Check &c : checks)
        place(c.control, c.box, QString::fromLatin1(c.caption), QString::fromLatin1(c.tip));
}

void frmAddIn::designImageButtons()
{
    struct ImageButton {
        controls::TvButton &control;
        forms::Frame *frame;
        Box box;
        const char *caption;
        const char *tip;
        int borderStyle;
    };
    const double T = bottomRowTop(MinHeight);
    const ImageButton buttons[] = {
        {axAllComp, &Frame1, {60, 90, 1110, 300}, "All Comp.", "", 1},
        {axForms, &Frame1, {1200, 90, 1110, 300}, "Forms", "", 1},
        {axControls, &Frame1, {2340, 90, 1110, 300}, "Controls", "", 1},
        {axClasses, &Frame1, {3480, 90, 1110, 300}, "Classes", "", 1},
        {axModules, &Frame1, {4620, 90, 1110, 300}, "Modules", "", 1},
        {axLastComp, &Frame1, {5760, 90, 1110, 300}, "Selected", "", 1},
        {cbSearch, &Frame5, {2160, 105, 1050, 330}, "Search", "", 0},
        {cmdPrev, nullptr, {4380, 1860, 420, 315}, "", "Previous PLB result", 0},
        {cmdNext, nullptr, {4860, 1860, 420, 315}, "", "Next PLB result", 0},
        {cmGo, nullptr, {9900, 4095, 430, 300}, "", "Open Component", 0},
        {cmdColor, nullptr, {3120, T + 590, 840, 300}, "Off", "Color analysis On\\Off", 0},
    };
    for (const ImageButton &b : buttons) {
        if (b.frame)
            b.control.setContainer(*b.frame);
        b.control.Move(b.box.left, b.box.top, b.box.width, b.box.height);
        // Read by the button as its stored properties when the window loads.
        b.control.setPropertyBag(controls::TvButton::designBag(
            {QString::fromLatin1(b.caption), forms::Picture(iconFor(b.control.Name())),
             QString::fromLatin1(b.tip), b.borderStyle}));
    }
    cmdColor.onClick = [this] { cmdColor_Click(); };
}

// Tab follows the screen: row by row from the top, left to right in a row.
// An option group is one stop, entered at its selected option.
void frmAddIn::designTabOrder()
{
    forms::Control *const order[] = {
        &tlbr,
        &axAllComp, &axForms, &axControls, &axClasses, &axModules, &axLastComp,
        &cmbSearch, &cbSearch,
        &lbxComp1, &lbxComp2, &txtFind,
        &optFndSel, &optFndCur, &optFndAll, &optGroup,
        &optProcAll, &optProcSub, &optProcFunc, &optProcProp, &optProcEvent,
        &optAllProc, &optProcPubl, &optProcPriv, &optProcStat,
        &txtFproc, &cmdPrev, &cmdNext, &chkWhole, &chkComnt, &chkSub,
        &lbxProc1, &lbxProc2,
        &cmGo, &txtCode,
        &optProj, &optCurMod, &optSelMod,
        &optFirst, &optSecond,
        &cmdMore, &txtClip, &cmdColor,
    };
    int index = 0;
    for (forms::Control *control : order)
        control->setTabIndex(index++);
}

// Form_Resize: the lists and the code view widen up to 12300 twips, the clip
// box follows the full width and the bottom row follows the height. On a
// screen smaller than the design minimum the code view gives up the height.
void frmAddIn::Form_Resize()
{
    if (WindowState() != forms::vbMinimized) {
        keepMinimumSize();
        const double W = Width();
        // The window keeps its own minimum; lay out from what it has.
        const NavigatorSize minimum = navigatorMinimum(*this);
        const double Wl = std::clamp(W, minimum.width, MaxLayoutWidth);
        const double H = std::max(Height(), minimum.height);
        txtCode.setWidth(Wl - 260);
        lbxProc1.setWidth(Wl - 260);
        lbxProc2.setWidth(Wl - 260);
        const double T = H - Frame4.Height() - 550;
        Frame4.setTop(T);
        Frame6.setTop(T);
        txtClip.setTop(T + 90);
        cmdMore.setTop(T + 90);
        txtClip.setWidth(std::max(0.0, std::max(W, minimum.width) - 180 - txtClip.Left()));
        cmdColor.setTop(T + 590);
        txtCode.setHeight(std::max(0.0, Frame4.Top() - txtCode.Top() - 60));
        vb::DoEvents();
    } else if (bWasMinimized && Visible()) {
        // Two minimised Resizes in a row bring the window back. A hidden window
        // (closing, or loaded hidden by run mode) is left as it is.
        setWindowState(forms::vbNormal);
    }
    bWasMinimized = WindowState() == forms::vbMinimized;
}

// cmGo shows exactly while the code view has its normal size; enlarged, the
// view covers the lists and the component filter box.
bool frmAddIn::filterBoxInView() const
{
    return cmGo.Visible();
}

// cmGo is visible exactly while the code view has its normal size.
void frmAddIn::cmdMore_Click()
{
    try {
        if (cmGo.Visible()) {
            cmGo.setVisible(false);
            cmdMore.setCaption(QStringLiteral("Min"));
            sngCodeTop = txtCode.Top();
            txtCode.Move(txtCode.Left(), Frame1.Top() + 50, txtCode.Width(), cmdMore.Top() - 580);
            txtCode.SetFocus();
        } else {
            txtCode.Move(txtCode.Left(), sngCodeTop, txtCode.Width(), Frame4.Top() - sngCodeTop - 60);
            cmGo.setVisible(true);
            cmdMore.setCaption(QStringLiteral("Max"));
            txtCode.SetFocus();
        }
    } catch (const std::exception &) {
    }
}

} // namespace navigator
