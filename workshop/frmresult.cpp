#include "frmresult.h"

#include "resulttext.h"

#include <addin/codetext.h>
#include <win/shell.h>

#include <algorithm>

namespace workshop {

namespace {

constexpr double WideWidth = 10650;
constexpr long HitListColor = 0xC0C0FF; // VB colour order: a light red
constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
constexpr int RightButton = 2;

// The handler that answers the dialog in headless runs; none in the application.
ResultDialogHandler *activeResultHandler = nullptr;

} // namespace

frmResult::frmResult()
    : Form(QStringLiteral("frmResult"))
{
    openLink = [](const QString &target) { win::shellOpen(target); };
}

frmResult::~frmResult() = default;

void frmResult::build()
{
    m_wide = false;
    m_chooser = false;
    m_layout = Layout::Plain;
    setCaption(QStringLiteral("Dialog Caption"));
    setFontName(QStringLiteral("Arial"));
    Move(0, 0, 8625 + 120, 4740 + 405); // client 8625 x 4740
    buildControls();
    connectEvents();
}

void frmResult::buildControls()
{
    lblRes.Move(150, 90, 8295, 255);
    lblRes.setFontBold(true);
    txtRes.setMultiLine(true);
    txtRes.setScrollBars(3);
    txtRes.Move(135, 375, 8325, 3720);
    OKButton.setCaption(QStringLiteral("OK"));
    OKButton.Move(2775, 4275, 1215, 375);
    CancelButton.setCaption(QStringLiteral("Cancel"));
    CancelButton.Move(4635, 4275, 1215, 375);
    cmdEdit.setCaption(QStringLiteral("Edit"));
    cmdEdit.Move(7305, 4290, 1215, 375);
    txtSearch.setToolTipText(QStringLiteral("Type substring for searching"));
    txtSearch.Move(6285, 4320, 1785, 300);
    txtSearch.setVisible(false);
    lstTitle.setVisible(false);
    lstTempl.setVisible(false);
    lstRun.setVisible(false);
}

void frmResult::connectEvents()
{
    OKButton.onClick = [this] { OKButton_Click(); };
    CancelButton.onClick = [this] { CancelButton_Click(); };
    cmdEdit.onClick = [this] { cmdEdit_Click(); };
    txtSearch.onKeyPress = [this](int &KeyAscii) { txtSearch_KeyPress(KeyAscii); };
    lstTitle.onDblClick = [this] { chooseHit(); };
    lstTitle.onKeyPress = [this](int &KeyAscii) { lstTitle_KeyPress(KeyAscii); };
    lstTitle.onLostFocus = [this] { lstTitle.setVisible(false); };
    lstTitle.onMouseUp = [this](int Button, int, double, double) { lstTitle_MouseUp(Button); };
    lstTempl.onDblClick = [this] { lstTempl_DblClick(); };
    lstRun.onClick = [this] { lstRun_Click(); };
}

void frmResult::NewWidth(bool bb)
{
    setWidth(11000);
    setHeight(8000);
    const double h = Height();
    OKButton.setTop(h - 800);
    CancelButton.setTop(h - 800);
    OKButton.setLeft(3700);
    CancelButton.setLeft(5700);
    if (bb) {
        lstTempl.setVisible(true);
        lstTempl.Move(txtRes.Left(), txtRes.Top(), WideWidth, 1000);
        lstTempl.setHeight(h - 1280);
        m_wide = true;
    } else {
        txtRes.setHeight(h - 1280);
        txtRes.setWidth(WideWidth);
    }
    txtSearch.Move(4000, 5);
    txtSearch.setVisible(true);
    m_layout = bb ? Layout::WideList : Layout::WideText;
    placeControls();
}

void frmResult::Form_Resize()
{
    placeControls();
}

// The text or the lists take the room the window leaves above the buttons, which keep
// their distance from the bottom edge (and the chooser's row from the right one), so a
// window made smaller for a small screen still shows every button.
void frmResult::placeControls()
{
    constexpr double MinimumInner = 1500;
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    if (w < MinimumInner || h < MinimumInner)
        return; // minimised, or too small to lay out
    switch (m_layout) {
    case Layout::Plain:
        lblRes.setWidth(w - 330);
        txtRes.Move(txtRes.Left(), txtRes.Top(), w - 300, h - 1020);
        OKButton.setTop(h - 465);
        CancelButton.setTop(h - 465);
        cmdEdit.setTop(h - 450);
        txtSearch.setTop(h - 420);
        break;
    case Layout::WideText:
    case Layout::WideList: {
        OKButton.setTop(h - 395);
        CancelButton.setTop(h - 395);
        forms::Control &box = m_layout == Layout::WideList ? static_cast<forms::Control &>(lstTempl) : txtRes;
        box.Move(txtRes.Left(), txtRes.Top(), w - 230, h - 875);
        break;
    }
    case Layout::Chooser: {
        const double shift = std::min(0.0, w - 120 - (8500 + cmdEdit.Width()));
        OKButton.Move(5500 + shift, h - 415);
        CancelButton.Move(7000 + shift, h - 415);
        cmdEdit.Move(8500 + shift, h - 415);
        const double l = txtRes.Left(), t = txtRes.Top(), bw = w - 300, hh = h - 1020;
        txtRes.Move(l, t, bw, hh);
        lstRun.Move(l, t, bw / 2.15, hh + 570);
        const double x = l + bw / 2.15 + 60;
        lstTempl.Move(x, t, bw - x + 100, hh);
        break;
    }
    }
}

void frmResult::answerWith(ResultAnswer answer)
{
    if (answer == ResultAnswer::OK)
        OKButton_Click();
    else if (answer == ResultAnswer::Edit)
        cmdEdit_Click();
    else
        CancelButton_Click();
}

bool frmResult::DisplayRes(const QString &strText, const QString &strLbl, const QString &strCap, int nStr)
{
    cmdEdit.setVisible(false);
    bResultOK = false;
    nSelStart = 0;
    if (m_wide) {
        lstTempl.noColor = true;
        lstTempl.NoEsc = true;
        lstTempl.setText(strText);
    } else {
        txtRes.setText(strText);
        const StartSelection start = startSelection(strText, nStr);
        if (start.bigFont) {
            nSelStart = start.selStart;
            txtRes.setFontSize(12);
        }
    }
    lblRes.setCaption(strLbl);
    setCaption(strCap);
    if (activeResultHandler) {
        answerWith(activeResultHandler->answer(strCap, strLbl, strText));
        return bResultOK;
    }
    Show(forms::vbModal);
    return bResultOK;
}

void frmResult::Form_Activate()
{
    if (m_chooser && isFirstActivation()) {
        // The keys act on the wizards at once: Enter runs the first, Escape cancels.
        try {
            (lstTempl.ListCount() > 0 ? lstTempl : lstRun).SetFocus();
        } catch (const std::exception &) {
        }
    }
    if (nSelStart <= 0)
        return;
    // The caret stands after the line's last character, nothing selected:
    // the line shows and typing adds to it instead of replacing a character.
    txtRes.setSelStart(nSelStart + 1);
    txtRes.setSelLength(0);
    nSelStart = 0;
    txtRes.SetFocus();
}

void frmResult::closeWith(bool accepted)
{
    bResultOK = accepted;
    txtSearch.setVisible(true);
    Hide();
}

void frmResult::OKButton_Click()
{
    addin::bEditScript = false;
    closeWith(true);
}

void frmResult::CancelButton_Click() { closeWith(false); }

void frmResult::cmdEdit_Click()
{
    addin::bEditScript = true;
    closeWith(true);
}

void frmResult::txtSearch_KeyPress(int &KeyAscii)
{
    if (KeyAscii != KeyEnter)
        return;
    KeyAscii = 0;
    searchText();
}

void frmResult::searchText()
{
    const QString word = txtSearch.Text();
    const QString text = txtRes.Text();
    if (word.isEmpty() || text.isEmpty())
        return;
    lstTitle.Clear();
    for (const SearchHit &hit : searchLines(text, word)) {
        lstTitle.AddItem(hit.text);
        lstTitle.setItemData(lstTitle.NewIndex(), hit.lineStart);
    }
    lstTitle.Move(txtRes.Left(), txtRes.Top(), txtRes.Width(), txtRes.Height() / 2);
    lstTitle.setBackColor(HitListColor);
    if (lstTitle.ListCount() > 0)
        lstTitle.setListIndex(0);
    lstTitle.setVisible(true);
    lstTitle.SetFocus();
}

// The stored line start (1-based) is used as a 0-based caret, so the
// selection begins at the line's second character.
void frmResult::chooseHit()
{
    if (!txtSearch.Visible() || lstTitle.ListIndex() < 0)
        return;
    txtRes.setSelStart(int(lstTitle.ItemData(lstTitle.ListIndex())));
    txtRes.setSelLength(1);
    hideHits();
}

void frmResult::hideHits()
{
    lstTitle.setVisible(false);
    txtRes.SetFocus();
}

void frmResult::lstTitle_KeyPress(int &KeyAscii)
{
    if (KeyAscii == KeyEnter) {
        KeyAscii = 0;
        chooseHit();
    } else if (KeyAscii == KeyEscape) {
        KeyAscii = 0;
        hideHits();
    }
}

void frmResult::lstTitle_MouseUp(int Button)
{
    if (Button == RightButton)
        lstTitle.setVisible(false);
}

void frmResult::lstTempl_DblClick()
{
    if (!m_wide) {
        if (m_chooser && lstTempl.ListIndex() >= 1)
            OKButton_Click(); // the chooser's double click accepts its item
        return;
    }
    const std::optional<QString> target = hrefTarget(lstTempl.List(lstTempl.ListIndex()));
    if (target && openLink)
        openLink(*target);
}

ScopedResultDialogHandler::ScopedResultDialogHandler(ResultDialogHandler &handler)
    : m_previous(activeResultHandler)
{
    activeResultHandler = &handler;
}

ScopedResultDialogHandler::~ScopedResultDialogHandler() { activeResultHandler = m_previous; }

void ShowRunResult(const QString &output, bool wide)
{
    frmResult dialog;
    dialog.NewWidth(wide);
    dialog.DisplayRes(output, QStringLiteral("Result of Execution..."), QStringLiteral("Result of Execution"), 0);
    dialog.Unload();
}

} // namespace workshop
