// The About box.
#include "frmabout.h"

#include <navigator/icons.h>

#include <forms/screen.h>
#include <runtime/app.h>
#include <runtime/filesystem.h>
#include <runtime/paths.h>
#include <runtime/textfile.h>

#include <algorithm>

namespace navigator {

frmAbout::frmAbout() : Form(QStringLiteral("frmAbout")) {}

void frmAbout::build()
{
    setCaption(QStringLiteral("About Tolvan"));
    setBorderStyle(3);
    Move(0, 0, 5730, 3900);
    // The frame holds the icon at its own size (32 pixels, 480 twips, inside the border).
    picIcon.Move(240, 240, 540, 540);
    picIcon.setPicture(forms::Picture(iconFor(QStringLiteral("About"), 32)));
    // The run of blanks ends the first line: the label is as wide as its second.
    const QString second = QStringLiteral("For Visual Basic Programmers");
    lblTitle.Move(1050, 240, std::min(4400.0, TextWidth(second) + 240), 720);
    lblTitle.setWordWrap(true);
    lblTitle.setCaption(QStringLiteral("Tolvan  (version 1.0)") + QString(31, u' ') + second);
    lblVersion.Move(1050, 1000, 4400, 300);
    lblDescription.Move(1050, 1350, 4400, 780);
    lblDescription.setWordWrap(true);
    lblDescription.setCaption(QStringLiteral("A navigator over the project's code, a wizard workshop "
                                             "and quick code tools for the Visual Basic IDE."));
    Line1.setX1(120);
    Line1.setX2(5500);
    Line1.setY1(2250);
    Line1.setY2(2250);
    lblDisclaimer.Move(240, 2400, 3400, 900);
    lblDisclaimer.setWordWrap(true);
    lblDisclaimer.setCaption(QStringLiteral("Warning: this program is provided as is, without any warranty."));
    cmdOK.setCaption(QStringLiteral("OK"));
    cmdOK.setDefault(true);
    cmdOK.setCancel(true);
    cmdOK.Move(4200, 2520, 1260, 375);
    cmdOK.onClick = [this] { cmdOk_Click(); };
    cmdSysInfo.setCaption(QStringLiteral("ReadMe.txt"));
    cmdSysInfo.Move(4200, 3000, 1260, 375);
    cmdSysInfo.onClick = [this] { cmdSysInfo_Click(); };
    txtRead.setMultiLine(true);
    txtRead.setScrollBars(3);
    txtRead.setLocked(true);
    txtRead.setVisible(false);
}

void frmAbout::Form_Load()
{
    lblVersion.setCaption(QStringLiteral("Version 1.0"));
}

void frmAbout::cmdOk_Click()
{
    Unload();
}

void frmAbout::cmdSysInfo_Click()
{
    QString text;
    try {
        const QString path = vb::joinPath(vb::App::Path(), QStringLiteral("readme.txt"));
        if (vb::fileExists(path))
            text = vb::readTextFile(path);
    } catch (const std::exception &) {
    }
    // Wide enough for the readme's lines, as far as the screen allows.
    double widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, TextWidth(line));
    const double width = std::clamp(widest + 1100, Width(), std::max(Width(), forms::Screen::Width() - 600));
    Move(std::min(Left(), std::max(0.0, forms::Screen::Width() - width - 300)), Top(), width, 7000);
    cmdSysInfo.setVisible(false);
    // The text takes the room down to the notice and OK, which go below it.
    txtRead.Move(50, 2500, Width() - 550, 2800);
    lblDisclaimer.setTop(5450);
    cmdOK.Move(Width() - 1530, 5570);
    Line1.setX2(Width() - 230);
    txtRead.setText(text);
    txtRead.setVisible(true);
}

} // namespace navigator
