#pragma once
// frmDlg: the modal window that shows one wizard page. The runner builds the
// page's controls inside `pic`, fills txtInfo (the control registry) and
// txtHelp, sets Tag to the page name and mBtnEvent to the page's relay, then
// calls Display, which returns the page result: "0" Cancel or close box, "1"
// Previous, "2" Next, a result button's Tag, or the text given to CloseDlg.
// Page controls with a "(" NAME Tag raise the dialog event NAME through
// mBtnEvent; a Chr(1) target Tag opens the target.
#include <controls/uclistbox.h>
#include <forms/canvas.h>
#include <forms/controlarray.h>
#include <forms/controls.h>
#include <forms/form.h>

#include <QPoint>
#include <QRect>

#include <functional>

namespace vbide {
class VBE;
}

namespace workshop {

class ClsEvent;
class frmDlg;

// Acts on a shown page instead of a user (tests, headless runs): called once
// the page is up; it sets values and presses a button through the widgets.
class DialogPageHandler {
public:
    virtual ~DialogPageHandler() = default;
    virtual void pageShown(frmDlg &dialog) = 0;
};

// Installs a handler for its lifetime, restoring the previous one after.
class ScopedDialogPageHandler {
public:
    explicit ScopedDialogPageHandler(DialogPageHandler &handler);
    ~ScopedDialogPageHandler();
    ScopedDialogPageHandler(const ScopedDialogPageHandler &) = delete;
    ScopedDialogPageHandler &operator=(const ScopedDialogPageHandler &) = delete;

private:
    DialogPageHandler *m_previous;
};

// Where a window's client area goes so that its frame's top lies at the top
// of `area`: `frame` as the window manager reports it, which is the client
// rectangle itself until the window is framed; `titleBar` then stands in for
// the frame above the client.
QPoint clientAtScreenTop(const QRect &client, const QRect &frame, const QRect &area, int titleBar);

class frmDlg : public forms::Form {
public:
    frmDlg();
    ~frmDlg() override;

    QString Display(vbide::VBE *VBI, const QString &sss);
    // Closes the shown page with sCode 100 ms later (from inside a dialog event).
    void CloseDlg(const QString &sCode);
    // Cancels the shown page 100 ms later, letting no events run meanwhile
    // (a run stopped by the user).
    void cancelLater();
    // True while Display runs.
    bool isDisplayed() const { return m_displayed; }
    // Puts a control of the page being built into the page area; the page's
    // Tab order follows the order in which its controls were placed.
    void placeOnPage(forms::Control &control);

    ClsEvent *mBtnEvent = nullptr;
    // Opens a link target (the desktop's default handler).
    std::function<void(const QString &target)> openLink;

    forms::PictureBox pic{this, QStringLiteral("pic")};
    forms::VScrollBar vs{this, QStringLiteral("vs")};
    // Scrolls a page wider than the screen; shown by the layout only then.
    forms::HScrollBar hs{this, QStringLiteral("hs")};
    forms::TextBox txtInfo{this, QStringLiteral("txtInfo")};
    forms::TextBox txtHelp{this, QStringLiteral("txtHelp")};
    forms::CommandButton cmdHelp{this, QStringLiteral("cmdHelp")};
    forms::ComboBox combo{this, QStringLiteral("combo")};
    forms::CommandButton cmdCancel{this, QStringLiteral("cmdCancel")};
    forms::CommandButton cmdPrev{this, QStringLiteral("cmdPrev")};
    forms::CommandButton cmdNext{this, QStringLiteral("cmdNext")};
    forms::Timer tmr{this, QStringLiteral("tmr")};
    forms::Image img{this, QStringLiteral("img")};
    forms::Line Line1{this, QStringLiteral("Line1")};

    forms::ControlArray<forms::CommandButton> btn{this, QStringLiteral("btn")};
    forms::ControlArray<forms::CheckBox> achk{this, QStringLiteral("achk")};
    forms::ControlArray<forms::OptionButton> arbtn{this, QStringLiteral("arbtn")};
    forms::ControlArray<forms::ComboBox> arCmb{this, QStringLiteral("arCmb")};
    forms::ControlArray<forms::Label> lblRef{this, QStringLiteral("lblRef")};
    forms::ControlArray<controls::ucListBox> m_lst{this, QStringLiteral("m_lst")};
    forms::ControlArray<forms::TextBox> tbx{this, QStringLiteral("tbx")};

protected:
    void build() override;
    void Form_Activate() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &KeyAscii) override;

private:
    void moveToScreenTop();
    void applyPageTabOrder();
    void scrollToFocused(forms::Control &control);
    bool enterGoesOn() const;
    void buildFixedControls();
    void buildArrays();
    void connectEvents();
    void fillDesignerCombo(vbide::VBE *VBI);
    void raiseEvent(const QString &name);
    void tagEvent(const QString &tag);
    void btn_Click(int Index);
    void lblRef_Click(int Index);
    void cmdNext_Click();
    void closeWith(const QString &result);
    void combo_Click();
    void cmdHelp_Click();
    void hideHelp();
    void txtHelp_MouseDown(int Button);
    void txtHelp_MouseUp(int Button);
    void vs_Change();
    void hs_Change();
    void tmr_Timer();
    bool checkRequiredTexts();

    QString sResult;
    int nScrollPos = 0;
    int nHScrollPos = 0;
    QString sMustChange;
    bool bEventsOn = false;
    bool m_displayed = false;
    std::vector<forms::Control *> m_pageOrder; // page controls as placed
};

} // namespace workshop
