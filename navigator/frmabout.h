#pragma once
// frmAbout: the modal "About Tolvan" box; "ReadMe.txt" grows it and shows the
// add-in folder's readme.txt (an empty box when the file cannot be read).
#include <forms/controls.h>
#include <forms/form.h>

namespace navigator {

class frmAbout : public forms::Form {
public:
    frmAbout();

    void cmdOk_Click();
    void cmdSysInfo_Click();

    forms::PictureBox picIcon{this, QStringLiteral("picIcon")};
    forms::Label lblTitle{this, QStringLiteral("lblTitle")};
    forms::Label lblVersion{this, QStringLiteral("lblVersion")};
    forms::Label lblDescription{this, QStringLiteral("lblDescription")};
    forms::Label lblDisclaimer{this, QStringLiteral("lblDisclaimer")};
    forms::Line Line1{this, QStringLiteral("Line1")};
    forms::CommandButton cmdOK{this, QStringLiteral("cmdOK")};
    forms::CommandButton cmdSysInfo{this, QStringLiteral("cmdSysInfo")};
    forms::TextBox txtRead{this, QStringLiteral("txtRead")};

protected:
    void build() override;
    void Form_Load() override;
};

} // namespace navigator
