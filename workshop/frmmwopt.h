#pragma once
// frmMWOpt: the modal dialog "Select item options" of a new library item:
// its name (the key), caption, file, whether it runs, and where it goes.
// Characters the library format cannot hold are refused in the name and the
// caption, whether typed or pasted.
#include <forms/controls.h>
#include <forms/form.h>

namespace workshop {

class frmMWOpt : public forms::Form {
public:
    frmMWOpt();

    // 1 for OK, 0 for Cancel; the caller reads the boxes and unloads the dialog.
    long Display();

    long iResult = 0;
    bool bAutoName = false;

    forms::Label lblName{this, QStringLiteral("lblName")};
    forms::TextBox txtName{this, QStringLiteral("txtName")};
    forms::Label lblCap{this, QStringLiteral("lblCap")};
    forms::TextBox txtCap{this, QStringLiteral("txtCap")};
    forms::Label lblFile{this, QStringLiteral("lblFile")};
    forms::TextBox txtFile{this, QStringLiteral("txtFile")};
    forms::CheckBox chkExe{this, QStringLiteral("chkExe")};
    forms::OptionButton optOver{this, QStringLiteral("optOver")};
    forms::OptionButton optUnder{this, QStringLiteral("optUnder")};
    forms::CommandButton cmdOk{this, QStringLiteral("cmdOk")};
    forms::CommandButton cmdCancel{this, QStringLiteral("cmdCancel")};

protected:
    void build() override;

private:
    void checkOk();
    void txtName_KeyPress(int &KeyAscii);
    void txtName_Change();
    void txtCap_Change();
    bool m_cleaning = false;
};

// The characters a name or a caption may not hold.
inline const QString RefusedInName = QStringLiteral(" ,.!{}()-+=,?/\\':<>*&%^#@|~");
inline const QString RefusedInCaption = QStringLiteral("!{}()#':<>%|+[]&^~`");
QString withoutRefused(const QString &text, const QString &refused);
// True when `text` holds more of a refused character than `old` did: a
// caption changed elsewhere (Rename) takes in nothing the dialog refuses, and
// keeps what it held (an icon part written into the file by hand).
bool takesRefused(const QString &old, const QString &text, const QString &refused);
// Why such a caption is refused.
QString refusedCaptionMessage();

} // namespace workshop
