// The Quick Reminder window: the QBColor palette and the information page.
#include "frmquick.h"

#include <runtime/colors.h>

namespace navigator {

namespace {

constexpr double WhoIamWidening = 2600;
// Where the product's news is published.
const QString ProductAddress = QStringLiteral("https://tolvan.example.org");

} // namespace

std::vector<QuickLine> quickPage(int mode)
{
    std::vector<QuickLine> lines;
    if (mode == 1) {
        for (int i = 0; i <= 15; ++i)
            lines.push_back({QStringLiteral("QBColor(") + QString::number(i) + u')', i});
    } else if (mode == 2) {
        lines = {
            {QString(), 0},
            {QString(24, u' ') + QStringLiteral("Tolvan ver 1.0"), 1},
            {QStringLiteral("    A navigator, wizard workshop and code tools for Visual Basic programmers."), 0},
            {QStringLiteral("    Free to use; provided as is, without any warranty."), 0},
            {QString(), 0},
            {QStringLiteral("    You  can  get  information  about  new version of  Add-Ins  at:"), 0},
            {QString(), 0},
            {QStringLiteral("URL:  ") + ProductAddress, 9, true, 300},
            {QString(), 1},
            {QString(40, u' ') + QStringLiteral("Good luck."), 1},
        };
    }
    return lines;
}

frmQuick::frmQuick() : Form(QStringLiteral("frmQuick")) {}

void frmQuick::build()
{
    setCaption(QStringLiteral("Quick Reminder"));
    setBorderStyle(3);
    Move(0, 0, 4200, 5400);
    // White shows every palette colour but the last; bright white needs grey.
    pic.setBackColor(vb::QBColor(7));
    pic.Move(120, 120, 3840, 4320);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    cmdCancel.setCancel(true);
    cmdCancel.setDefault(true);
    cmdCancel.Move(1380, 4560, 1215, 375);
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
}

void frmQuick::QBColorView()
{
    mode = 1;
    sNote.clear();
    Show(forms::vbModal);
}

void frmQuick::WhoIam(const QString &note)
{
    mode = 2;
    sNote = note;
    // A fresh load each time, so the widening never adds up.
    Unload();
    Move(Left(), Top(), Width() + WhoIamWidening, Height());
    pic.Move(pic.Left(), pic.Top(), pic.Width() + WhoIamWidening, pic.Height());
    cmdCancel.Move(cmdCancel.Left() + WhoIamWidening / 2, cmdCancel.Top());
    Show(forms::vbModal);
}

void frmQuick::cmdCancel_Click()
{
    Unload();
}

void frmQuick::Form_Activate()
{
    printed = quickPage(mode);
    pic.Cls();
    for (const QuickLine &line : printed) {
        pic.setForeColor(vb::QBColor(line.color));
        forms::FontSpec font = pic.Font();
        font.Underline = line.underline;
        pic.setFont(font);
        pic.setCurrentX(line.indent);
        pic.Print(line.text);
    }
}

} // namespace navigator
