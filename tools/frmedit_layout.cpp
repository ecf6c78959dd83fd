// The copy dialog's layout: the control list, the buttons, the choice list and the property
// view side by side. The control and choice lists widen to their longest entry while the
// dialog stays on the screen; the property view keeps its width, since a value can be
// longer than any screen: its long lines scroll sideways and show whole as a tool tip.
#include "frmedit.h"

#include <forms/screen.h>

#include <algorithm>

namespace tools {

namespace {

// Design widths (twips) of the three lists and of the whole dialog.
constexpr double CompWidth = 3435;
constexpr double AddWidth = 2175;
constexpr double PropWidth = 3075;
constexpr double DialogWidth = 10755 + 120;
constexpr double DialogHeight = 5805 + 405;

} // namespace

void frmEdit::placeControls()
{
    const double c = m_widen.comp;
    const double a = m_widen.add;
    lblName.Move(120, 150, 900, 255);
    txtName.Move(1080, 105, 2475, 315);
    lblComp.Move(120, 540, 3000, 255);
    lstComp.Move(120, 810, CompWidth + c, 3975);
    txtFind.Move(120, 4860, CompWidth + c, 315);
    cmdUnused.Move(120, 5310, CompWidth + c, 375);
    const struct { forms::CommandButton &button; double top; } middle[] = {
        {cmdAdd, 810}, {CmdEvent, 1290}, {cmdDel, 1770}, {cmdClr, 2250}, {cmdTempl, 4800},
    };
    for (const auto &m : middle)
        m.button.Move(3660 + c, m.top, 1515, 375);
    cmbPaste.Move(3660 + c, 5340, 2040);
    lblAdd.Move(5280 + c, 540, 2175, 255);
    lstAdd.Move(5280 + c, 810, AddWidth + a, 4365);
    cmdPaste.Move(5820 + c, 5310, 1095, 375);
    lblProp.Move(7560 + c + a, 540, 3000, 255);
    lstProp.Move(7560 + c + a, 810, PropWidth, 4365);
    OKButton.Move(7560 + c + a, 5310, 1455, 375);
    CancelButton.Move(9180 + c + a, 5310, 1455, 375);
}

// Grows only, so that the dialog does not jump back and forth while the user works in it.
void frmEdit::fitListsToText()
{
    const double room = std::max(0.0, forms::Screen::Width() - DialogWidth);
    Widening want;
    want.comp = std::max(m_widen.comp, std::min(lstComp.ContentWidth() - CompWidth, room));
    want.add = std::max(m_widen.add, std::min(lstAdd.ContentWidth() - AddWidth, room - want.comp));
    if (want == m_widen)
        return;
    m_widen = want;
    const double width = DialogWidth + want.comp + want.add;
    const double left = std::max(0.0, std::min(Left(), forms::Screen::Width() - width));
    Move(left, Top(), width, DialogHeight);
    placeControls();
}

} // namespace tools
