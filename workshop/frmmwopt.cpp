#include <workshop/frmmwopt.h>

#include <runtime/flagguard.h>

namespace workshop {

QString withoutRefused(const QString &text, const QString &refused)
{
    QString out;
    for (QChar c : text)
        if (!refused.contains(c))
            out += c;
    return out;
}

bool takesRefused(const QString &old, const QString &text, const QString &refused)
{
    for (QChar c : refused)
        if (text.count(c) > old.count(c))
            return true;
    return false;
}

QString refusedCaptionMessage()
{
    return QStringLiteral("A caption may not hold any of these characters:\r\n") + RefusedInCaption;
}

frmMWOpt::frmMWOpt() : Form(QStringLiteral("frmMWOpt")) {}

void frmMWOpt::build()
{
    setCaption(QStringLiteral("Select item options"));
    setBorderStyle(3);
    setStartUpPosition(2);
    Move(0, 0, 5400 + 120, 3000 + 405);
    const struct { forms::Label &label; forms::TextBox &box; double top; const char *caption; } rows[] = {
        {lblName, txtName, 120, "New item name:"},
        {lblCap, txtCap, 600, "New item caption:"},
        {lblFile, txtFile, 1080, "File name:"},
    };
    for (const auto &r : rows) {
        r.label.Move(120, r.top + 45, 1695, 255);
        r.label.setCaption(QString::fromLatin1(r.caption));
        r.box.Move(1860, r.top, 3360, 315);
    }
    chkExe.Move(120, 1620, 1695, 255);
    chkExe.setCaption(QStringLiteral("Executable"));
    chkExe.setValue(forms::vbChecked);
    optOver.Move(1860, 1620, 2500, 255);
    optOver.setCaption(QStringLiteral("Place over the item"));
    optUnder.Move(1860, 1935, 2500, 255);
    optUnder.setCaption(QStringLiteral("Place under the item"));
    optOver.setValue(true);
    cmdOk.Move(2340, 2460, 1335, 375);
    cmdOk.setCaption(QStringLiteral("OK"));
    cmdCancel.Move(3885, 2460, 1335, 375);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    cmdCancel.setCancel(true);

    txtName.onKeyPress = [this](int &k) { txtName_KeyPress(k); };
    txtName.onChange = [this] { txtName_Change(); };
    txtCap.onChange = [this] { txtCap_Change(); };
    txtFile.onKeyPress = [this](int &) { bAutoName = false; };
    txtFile.onChange = [this] { checkOk(); };
    chkExe.onClick = [this] { checkOk(); };
    optOver.onClick = [this] { checkOk(); };
    optUnder.onClick = [this] { checkOk(); };
    cmdOk.onClick = [this] { iResult = 1; Hide(); };
    cmdCancel.onClick = [this] { iResult = 0; Hide(); };
}

long frmMWOpt::Display()
{
    Load();
    bAutoName = false;
    iResult = 0;
    txtFile.setText(QString());
    txtName.setText(QString());
    cmdOk.setEnabled(false);
    checkOk();
    Show(forms::vbModal);
    return iResult;
}

void frmMWOpt::checkOk()
{
    cmdOk.setEnabled(txtName.Text().size() >= 2 && txtCap.Text().size() >= 2 && txtFile.Text().size() >= 2);
}

void frmMWOpt::txtName_KeyPress(int &KeyAscii)
{
    if (KeyAscii > 0 && RefusedInName.contains(QChar(KeyAscii))) {
        KeyAscii = 0;
        return;
    }
    if (txtFile.Text().isEmpty())
        bAutoName = true;
}

void frmMWOpt::txtName_Change()
{
    if (m_cleaning)
        return;
    const QString clean = withoutRefused(txtName.Text(), RefusedInName);
    if (clean != txtName.Text()) { // pasted text
        vb::FlagGuard guard(m_cleaning);
        txtName.setText(clean);
    }
    if (bAutoName)
        txtFile.setText(clean + QStringLiteral(".txt"));
    checkOk();
}

void frmMWOpt::txtCap_Change()
{
    if (m_cleaning)
        return;
    const QString clean = withoutRefused(txtCap.Text(), RefusedInCaption);
    if (clean != txtCap.Text()) {
        vb::FlagGuard guard(m_cleaning);
        txtCap.setText(clean);
    }
    checkOk();
}

} // namespace workshop
