#pragma once
// frmResult: the add-in's shared modal text dialog. DisplayRes shows a text
// with a label and a caption, lets the user edit it and search its lines, and
// returns True for OK (or Edit); the caller then reads txtRes.Text() and
// unloads the form. NewWidth, called first, enlarges the window and chooses
// the plain text box or the wide mode, where the text is shown raw in the
// code view lstTempl and "<HREF=target>" lines open their target.
// The same form hosts the wizard chooser (lstTempl, lstRun, cmdEdit).
#include <controls/uclistbox.h>
#include <forms/controls.h>
#include <forms/form.h>

#include <functional>

namespace workshop {

// Answers the text result dialog instead of showing it (headless runs).
enum class ResultAnswer { OK, Cancel, Edit };
class ResultDialogHandler {
public:
    virtual ~ResultDialogHandler() = default;
    virtual ResultAnswer answer(const QString &caption, const QString &label, const QString &text) = 0;
};

// Installs a handler for its lifetime, restoring the previous one after.
class ScopedResultDialogHandler {
public:
    explicit ScopedResultDialogHandler(ResultDialogHandler &handler);
    ~ScopedResultDialogHandler();
    ScopedResultDialogHandler(const ScopedResultDialogHandler &) = delete;
    ScopedResultDialogHandler &operator=(const ScopedResultDialogHandler &) = delete;

private:
    ResultDialogHandler *m_previous;
};

class frmResult : public forms::Form {
public:
    frmResult();
    ~frmResult() override;

    bool DisplayRes(const QString &strText, const QString &strLbl, const QString &strCap, int nStr);
    void NewWidth(bool bb);
    // The wizard chooser: categories in lstRun, wizards in lstTempl; True when
    // the user chose one (OK, Edit or a double click). The caller reads
    // lstTempl.List(lstTempl.ListIndex()) and unloads the form.
    bool StartTemplate(const QString &strLbl, const QString &strCap, forms::Form *frm);
    // Whether NewWidth chose the wide mode since the form was loaded.
    bool isWideMode() const { return m_wide; }

    // Opens a link target of the wide mode (the desktop's default handler).
    std::function<void(const QString &target)> openLink;

    bool bResultOK = false; // set by OK and Edit
    int nSelStart = 0;      // caret to select at the next activation; 0 = none
    QString sItems;         // the chooser's item lines, each followed by CR LF

    forms::Label lblRes{this, QStringLiteral("lblRes")};
    forms::TextBox txtRes{this, QStringLiteral("txtRes")};
    forms::CommandButton OKButton{this, QStringLiteral("OKButton")};
    forms::CommandButton CancelButton{this, QStringLiteral("CancelButton")};
    forms::CommandButton cmdEdit{this, QStringLiteral("cmdEdit")};
    forms::TextBox txtSearch{this, QStringLiteral("txtSearch")};
    forms::ListBox lstTitle{this, QStringLiteral("lstTitle")};
    controls::ucListBox lstTempl{this, QStringLiteral("lstTempl")};
    controls::ucListBox lstRun{this, QStringLiteral("lstRun")};

protected:
    void build() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    // What the dialog shows: a text, the wide text or list (NewWidth), the chooser.
    enum class Layout { Plain, WideText, WideList, Chooser };
    void placeControls();
    void buildControls();
    void connectEvents();
    void OKButton_Click();
    void CancelButton_Click();
    void cmdEdit_Click();
    void txtSearch_KeyPress(int &KeyAscii);
    void lstTitle_KeyPress(int &KeyAscii);
    void lstTitle_MouseUp(int Button);
    void lstTempl_DblClick();
    void layOutChooser();
    void fillChooser();
    void lstRun_Click();
    void searchText();
    void chooseHit();
    void hideHits();
    void closeWith(bool accepted);
    void answerWith(ResultAnswer answer);

    bool m_wide = false;
    bool m_chooser = false;
    Layout m_layout = Layout::Plain;
    QStringList m_items;
};

// STOP and STOPEX: the run's output in the text result dialog (the code view
// for STOPEX); the dialog is unloaded afterwards.
void ShowRunResult(const QString &output, bool wide);

} // namespace workshop
