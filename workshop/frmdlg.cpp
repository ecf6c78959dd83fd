#include "frmdlg.h"

#include "clsevent.h"

#include <runtime/app.h>
#include <runtime/clipboard.h>
#include <runtime/colors.h>
#include <runtime/prompts.h>
#include <vbide/designer.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <win/shell.h>

#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <exception>
#include <runtime/strings.h>

namespace workshop {

namespace {

// The handler that answers pages in tests and headless runs; none in the application.
DialogPageHandler *activePageHandler = nullptr;

const QString MeTag = QStringLiteral("Me");
const QString SkippedClasses = QStringLiteral(
    "|LABEL|PICTUREBOX|IMAGE|MENU|LINE|FRAME|IMAGELIST|TOOLBAR|SLIDER|PROGRESSBAR|TIMER|DATA|OLE|SHAPE|"
    "VSCROLLBAR|HSCROLLBAR|");

constexpr int RightButton = 2;
constexpr int TitleBarMargin = 4; // pixels of frame above and below a title bar
constexpr int EscapeKey = 27;

template <class Body>
void ignoringErrors(const Body &body)
{
    try {
        body();
    } catch (const std::exception &) {
    }
}

} // namespace

QPoint clientAtScreenTop(const QRect &client, const QRect &frame, const QRect &area, int titleBar)
{
    const int above = client.top() - frame.top();
    return {client.left(), area.top() + (above > 0 ? above : titleBar)};
}

ScopedDialogPageHandler::ScopedDialogPageHandler(DialogPageHandler &handler)
    : m_previous(activePageHandler)
{
    activePageHandler = &handler;
}

ScopedDialogPageHandler::~ScopedDialogPageHandler() { activePageHandler = m_previous; }

frmDlg::frmDlg() : Form(QStringLiteral("frmDlg")), openLink([](const QString &t) { win::shellOpen(t); }) {}

frmDlg::~frmDlg() = default;

void frmDlg::build()
{
    m_pageOrder.clear();
    setCaption(QStringLiteral("Dialog"));
    setBorderStyle(3);
    setStartUpPosition(2);
    Move(0, 0, 6850, 3500);
    buildFixedControls();
    buildArrays();
    connectEvents();
}

void frmDlg::buildFixedControls()
{
    pic.setBorderStyle(0);
    pic.setTabStop(false); // a Tab stop there would show no focus
    pic.Move(0, 0, 6500, 2560);
    vs.Move(6510, 0, 255, 2530);
    vs.setTag(MeTag);
    hs.Move(0, 2305, 6500, 255);
    hs.setTag(MeTag);
    hs.setVisible(false);
    txtInfo.setVisible(false);
    txtHelp.setMultiLine(true);
    txtHelp.setScrollBars(2);
    txtHelp.setFontName(QStringLiteral("Arial"));
    txtHelp.setTag(MeTag);
    txtHelp.setVisible(false);
    cmdHelp.setCaption(QStringLiteral("?"));
    cmdHelp.Move(6255, 30, 255, 255);
    combo.setTag(MeTag);
    combo.setToolTipText(QStringLiteral("Select item and it goes into ClipBoard"));
    combo.Move(1500, 2650, 2600);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    cmdCancel.setToolTipText(QStringLiteral("Cancel Dialog"));
    cmdCancel.setTag(MeTag);
    cmdCancel.setCancel(true);
    cmdCancel.Move(120, 2650, 1000, 375);
    cmdPrev.setCaption(QStringLiteral("Previous"));
    cmdPrev.setTag(MeTag);
    cmdPrev.Move(4200, 2650, 1000, 375);
    cmdNext.setCaption(QStringLiteral("Next..."));
    cmdNext.setTag(MeTag);
    cmdNext.Move(5300, 2650, 1000, 375);
    tmr.setInterval(100);
    tmr.setEnabled(false);
    img.setTag(MeTag);
    img.setVisible(false);
    Line1.setX1(10);
    Line1.setX2(6840);
    Line1.setY1(2560);
    Line1.setY2(2560);
}

// Element 0 of each array is a hidden design element; later ones are loaded.
void frmDlg::buildArrays()
{
    btn(0).setVisible(false);
    achk(0).setVisible(false);
    arbtn(0).setVisible(false);
    arCmb(0).setVisible(false);
    lblRef(0).setVisible(false);
    m_lst(0).setVisible(false);
    tbx(0).setMultiLine(true);
    tbx(0).setScrollBars(2);
    tbx(0).setTag(MeTag);
    tbx(0).setVisible(false);
}

void frmDlg::connectEvents()
{
    btn.onEach([this](forms::CommandButton &b, int i) { b.onClick = [this, i] { btn_Click(i); }; });
    lblRef.onEach([this](forms::Label &l, int i) { l.onClick = [this, i] { lblRef_Click(i); }; });
    achk.onEach([this](forms::CheckBox &c, int i) { c.onClick = [this, i] { tagEvent(achk(i).Tag()); }; });
    arbtn.onEach([this](forms::OptionButton &o, int i) { o.onClick = [this, i] { tagEvent(arbtn(i).Tag()); }; });
    arCmb.onEach([this](forms::ComboBox &c, int i) { c.onClick = [this, i] { tagEvent(arCmb(i).Tag()); }; });
    m_lst.onEach([this](controls::ucListBox &l, int i) {
        l.onClick = [this, i] { tagEvent(m_lst(i).Tag()); };
        l.onDblClick = [this, i] {
            const QString tag = m_lst(i).Tag();
            if (tag.startsWith(u'('))
                raiseEvent(QStringLiteral("DBL_") + tag.mid(1));
        };
        l.onDBSearch = [this, i](const QString &word) {
            const QString tag = m_lst(i).Tag();
            if (tag.startsWith(u'('))
                raiseEvent(QStringLiteral("DB_") + tag.mid(1) + u',' + word);
        };
    });
    cmdCancel.onClick = [this] { closeWith(QStringLiteral("0")); };
    cmdPrev.onClick = [this] { closeWith(QStringLiteral("1")); };
    cmdNext.onClick = [this] { cmdNext_Click(); };
    cmdHelp.onClick = [this] { cmdHelp_Click(); };
    combo.onClick = [this] { combo_Click(); };
    txtHelp.onKeyDown = [this](int &KeyCode, int) {
        if (KeyCode == EscapeKey)
            hideHelp();
    };
    txtHelp.onLostFocus = [this] { hideHelp(); };
    txtHelp.onMouseDown = [this](int Button, int, double, double) { txtHelp_MouseDown(Button); };
    txtHelp.onMouseUp = [this](int Button, int, double, double) { txtHelp_MouseUp(Button); };
    vs.onChange = [this] { vs_Change(); };
    vs.onScroll = [this] { vs_Change(); };
    hs.onChange = [this] { hs_Change(); };
    hs.onScroll = [this] { hs_Change(); };
    tmr.onTimer = [this] { tmr_Timer(); };
}

QString frmDlg::Display(vbide::VBE *VBI, const QString &sss)
{
    sResult.clear();
    bEventsOn = false;
    nScrollPos = 0;
    nHScrollPos = 0;
    sMustChange = sss;
    setKeyPreview(true);
    if (sMustChange.size() > 1)
        cmdNext.setEnabled(false);
    combo.Clear();
    if (txtHelp.Text().size() < 2)
        cmdHelp.setVisible(false);
    fillDesignerCombo(VBI);
    applyPageTabOrder();
    sResult = QStringLiteral("0");
    m_displayed = true;
    if (DialogPageHandler *handler = activePageHandler)
        QTimer::singleShot(0, window(), [this, handler] {
            if (m_displayed && Visible())
                handler->pageShown(*this);
        });
    Show(forms::vbModal);
    m_displayed = false;
    // A pending required-change list cancels whatever closed the page.
    if (sMustChange.size() > 1)
        sResult = QStringLiteral("0");
    return sResult;
}

void frmDlg::placeOnPage(forms::Control &control)
{
    control.setContainer(pic);
    m_pageOrder.push_back(&control);
}

// The page's controls in the order they were placed, then the help button,
// the scroll bars and the buttons below the page, left to right. The window
// opens on the first of them that takes the focus.
void frmDlg::applyPageTabOrder()
{
    std::vector<forms::Control *> order = m_pageOrder;
    for (forms::Control *fixed : std::initializer_list<forms::Control *>{&cmdHelp, &vs, &hs, &cmdCancel, &combo,
                                                                         &cmdPrev, &cmdNext})
        order.push_back(fixed);
    setTabOrder(order);
    for (forms::Control *c : m_pageOrder)
        c->onGotFocus = [this, c] { scrollToFocused(*c); };
}

// A control that takes the focus on a scrolled page is scrolled into sight.
void frmDlg::scrollToFocused(forms::Control &control)
{
    if (!vs.Visible() || !control.widget() || !pic.widget())
        return;
    const double top = forms::toTwips(control.widget()->mapTo(pic.widget(), QPoint(0, 0)).y());
    const double bottom = top + control.Height();
    const double shown = pic.Height() - nScrollPos;
    double value = nScrollPos;
    if (top < value)
        value = top - 100;
    else if (bottom > value + shown)
        value = bottom - shown + 100;
    const int wanted = std::clamp(int(value), 0, vs.Max());
    if (wanted != nScrollPos)
        vs.setValue(wanted);
}

void frmDlg::fillDesignerCombo(vbide::VBE *VBI)
{
    ignoringErrors([&] {
        vbide::VBComponent *component = VBI ? VBI->SelectedVBComponent() : nullptr;
        vbide::Designer *designer = component ? component->Designer() : nullptr;
        if (!designer)
            return;
        vbide::VBControls &controls = designer->VBControls();
        for (int i = 1; i <= controls.Count(); ++i) {
            vbide::VBControl *control = controls.Item(i);
            const QString className = control->ClassName();
            if (SkippedClasses.contains(u'|' + vb::UCase(className) + u'|'))
                continue;
            combo.AddItem(control->Name() + QStringLiteral(" (") + className + QStringLiteral(" )"));
        }
    });
}

// A page taller than the screen goes to the top of it: its title bar at the
// top of the screen's free area (Top 10 twips would put the client area
// there, the title bar above the screen).
void frmDlg::Form_Activate()
{
    bEventsOn = true;
    if (vs.Visible())
        moveToScreenTop();
}

void frmDlg::moveToScreenTop()
{
    QWidget *w = window();
    const QScreen *screen = w ? w->screen() : nullptr;
    if (!screen)
        return;
    const int titleBar = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w) + TitleBarMargin;
    const QPoint at = clientAtScreenTop(w->geometry(), w->frameGeometry(), screen->availableGeometry(), titleBar);
    w->setGeometry(QRect(at, w->geometry().size()));
}

void frmDlg::Form_QueryUnload(int &, int) { bEventsOn = false; }

// Enter in a one-line text box of the page goes on as Next does.
void frmDlg::Form_KeyDown(int &KeyCode, int Shift)
{
    if (KeyCode != forms::vbKeyReturn || Shift != 0 || !enterGoesOn())
        return;
    KeyCode = 0;
    cmdNext_Click();
}

bool frmDlg::enterGoesOn() const
{
    auto *box = dynamic_cast<forms::TextBox *>(ActiveControl());
    return box && !box->MultiLine() && std::find(m_pageOrder.begin(), m_pageOrder.end(), box) != m_pageOrder.end()
        && cmdNext.Visible() && cmdNext.Enabled();
}

void frmDlg::Form_KeyPress(int &)
{
    if (sMustChange.size() <= 1)
        return;
    ignoringErrors([&] {
        forms::Control *active = ActiveControl();
        const QString name = active ? active->Name() : QString();
        const QString entry = QChar(2) + name + QChar(2);
        if (name == QLatin1String("tbx") || (!name.isEmpty() && QString(QChar(2) + sMustChange).contains(entry))) {
            sMustChange.clear();
            cmdNext.setEnabled(true);
        }
    });
}

void frmDlg::raiseEvent(const QString &name)
{
    if (!bEventsOn || !mBtnEvent)
        return;
    ignoringErrors([&] { mBtnEvent->setMakeEvent(name); });
}

void frmDlg::tagEvent(const QString &tag)
{
    if (tag.startsWith(u'('))
        raiseEvent(tag.mid(1));
}

void frmDlg::btn_Click(int Index)
{
    if (!bEventsOn)
        return;
    const QString tag = btn(Index).Tag();
    if (tag.startsWith(u'('))
        raiseEvent(tag.mid(1));
    else if (tag.startsWith(QChar(1)))
        ignoringErrors([&] { openLink(tag.mid(1)); });
    else
        closeWith(tag);
}

void frmDlg::lblRef_Click(int Index)
{
    if (!bEventsOn)
        return;
    forms::Label &label = lblRef(Index);
    const QString tag = label.Tag();
    if (tag.startsWith(QChar(1))) {
        ignoringErrors([&] { openLink(tag.mid(1)); });
        label.setForeColor(vb::QBColor(8));
    } else if (!tag.isEmpty()) {
        raiseEvent(tag.mid(1));
    }
}

void frmDlg::closeWith(const QString &result)
{
    sResult = result;
    Hide();
}

// Next: a text control whose Tag holds a message must not be left empty.
void frmDlg::cmdNext_Click()
{
    if (checkRequiredTexts())
        closeWith(QStringLiteral("2"));
}

bool frmDlg::checkRequiredTexts()
{
    for (forms::Control *control : Controls()) {
        const QString tag = control->Tag();
        if (tag.isEmpty() || tag == MeTag || tag.startsWith(u'('))
            continue;
        // Only controls that hold a text: result and link buttons are skipped.
        auto *box = dynamic_cast<forms::TextBox *>(control);
        if (!box || !box->Text().isEmpty())
            continue;
        vb::MsgBox(tag, vb::vbExclamation);
        ignoringErrors([&] { box->SetFocus(); });
        return false;
    }
    return true;
}

void frmDlg::combo_Click()
{
    ignoringErrors([&] {
        const QString text = combo.Text();
        const qsizetype blank = text.indexOf(u' ');
        if (blank < 1)
            return;
        vb::Clipboard::Clear();
        vb::Clipboard::SetText(text.left(blank));
    });
}

void frmDlg::cmdHelp_Click()
{
    txtHelp.Move(20, 20, pic.Width() - 20, Height() - 900);
    txtHelp.setVisible(true);
    txtHelp.setEnabled(true);
    ignoringErrors([&] { txtHelp.SetFocus(); });
}

void frmDlg::hideHelp() { txtHelp.setVisible(false); }

// A right-button press disables the box (no context menu) until the release.
void frmDlg::txtHelp_MouseDown(int Button)
{
    if (Button == RightButton)
        txtHelp.setEnabled(false);
}

void frmDlg::txtHelp_MouseUp(int Button)
{
    if (Button != RightButton)
        return;
    txtHelp.setEnabled(true);
    hideHelp();
}

// One scroll step: the page area's bottom edge stays, its contents move by d.
// The page area is as wide as the page: it moves left by the bar's value.
void frmDlg::hs_Change()
{
    if (!Visible())
        return;
    pic.setLeft(pic.Left() - (hs.Value() - nHScrollPos));
    nHScrollPos = hs.Value();
}

void frmDlg::vs_Change()
{
    if (!Visible())
        return;
    const int d = vs.Value() - nScrollPos;
    nScrollPos = vs.Value();
    if (d > 0) {
        pic.setTop(pic.Top() - d);
        pic.setHeight(pic.Height() + d);
    } else if (d < 0) {
        pic.setHeight(pic.Height() + d);
        pic.setTop(pic.Top() - d);
    }
}

void frmDlg::CloseDlg(const QString &sCode)
{
    if (!m_displayed)
        return;
    sResult = sCode;
    tmr.setEnabled(true);
    vb::DoEvents();
}

void frmDlg::cancelLater()
{
    if (!m_displayed)
        return;
    sResult = QStringLiteral("0");
    if (!tmr.Enabled()) // a close already under way is not put off
        tmr.setEnabled(true);
}

void frmDlg::tmr_Timer()
{
    tmr.setEnabled(false);
    vb::DoEvents();
    if (isLoaded())
        Hide();
}

} // namespace workshop
