#pragma once
// frmNote: the modal window "Project Tasks Notes". Display shows the project's
// task notes (each can be marked done and carry a reference to a code line),
// a notepad and the procedure template of the declarations dialog, read from
// the notes file beside the project file. OK saves the file, a note still
// being typed included; Close (and "Go", and the close box) ask first whether
// to save changes not yet saved. "Go" on
// a reference note moves the IDE's caret to its line, closes the window and
// makes Display return bVis = False. A notes file that could not be read is
// never written over; lines of it that are no notes are not listed, and a save
// keeps them where they stood. Full-list entries carry as ItemData their note's
// place in the file plus 1 (0 for a note added since).
#include <tools/notesfile.h>

#include <forms/controls.h>
#include <forms/form.h>

namespace vbide {
class VBE;
}

namespace tools {

class frmNote : public forms::Form {
public:
    frmNote();

    void Display(vbide::VBE *vc1, bool &bVis);
    void LoadNotes();
    // False when the file could not be written, or was not read (the user was told why).
    bool SaveNotes();

    forms::TextBox txtGet{this, QStringLiteral("txtGet")};
    forms::CommandButton cmdDone{this, QStringLiteral("cmdDone")};
    forms::Label lblHint{this, QStringLiteral("lblHint")};
    forms::OptionButton optAll{this, QStringLiteral("optAll")};
    forms::OptionButton optUnchecked{this, QStringLiteral("optUnchecked")};
    forms::OptionButton optNote{this, QStringLiteral("optNote")};
    forms::OptionButton optProc{this, QStringLiteral("optProc")};
    // Declared bottom to top: each covers the ones before it.
    forms::ListBox lstNotes1{this, QStringLiteral("lstNotes1")};
    forms::ListBox lstNotes2{this, QStringLiteral("lstNotes2")};
    forms::TextBox txtNote{this, QStringLiteral("txtNote")};
    forms::TextBox txtSub{this, QStringLiteral("txtSub")};
    forms::CommandButton cmdOk{this, QStringLiteral("cmdOk")};
    forms::CommandButton cmdClose{this, QStringLiteral("cmdClose")};
    forms::CommandButton cmdAdd{this, QStringLiteral("cmdAdd")};
    forms::CommandButton cmdAddRef{this, QStringLiteral("cmdAddRef")};
    forms::CommandButton cmdDel{this, QStringLiteral("cmdDel")};
    forms::CommandButton cmdCopy{this, QStringLiteral("cmdCopy")};
    forms::CommandButton cmdPrint{this, QStringLiteral("cmdPrint")};

    // The bound list: the one whose events count and on which the commands act.
    forms::ListBox &boundList() const { return *lstNotes; }

protected:
    void build() override;
    void Form_Activate() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;

private:
    enum Mode { Idle = 0, AddNote = 1, EditNote = 2, DeleteNote = 3, AddReference = 4 };

    // The hint a pending action shows; "" when idle.
    static QString modeHint(int mode);
    void buildControls();
    void connectEvents();
    void openInput();
    void closeInput();
    void cmdAdd_Click();
    void cmdAddRef_Click();
    void EnterEditMode();
    void cmdDel_Click();
    void cmdDone_Click();
    bool goToReference();
    bool appendReference();
    void addNote(const QString &text);
    void editNote(const QString &text);
    bool deleteNote();
    void finishAction();
    void lstNotes_Click();
    void lstNotes_ItemCheck(int Item);
    void txtGet_Change();
    void txtGet_KeyPress(int &KeyAscii);
    void txtGet_GotFocus();
    void optAll_Click();
    void optUnchecked_Click();
    void buildUncheckedList();
    void optNote_Click();
    void optProc_Click();
    void textChanged();
    void markChanged();
    void updateOk();
    QString shownText() const;
    void cmdCopy_Click();
    void cmdPrint_Click();
    void cmdOk_Click();
    void cmdClose_Click();
    bool saveAll();
    std::optional<QList<KeptLine>> keptWithOtherChanges(NotesRead &fileNow);
    void showMarkerClash(const MarkerClash &clash);
    bool changesPending() const;
    bool typedTextPending() const;
    bool confirmClose();

    vbide::VBE *mVBE = nullptr;
    int nMode = Idle;
    QString sDataFile;
    bool bLoading = false;
    bool bStay = true;
    bool bDelWasEnabled = false;
    bool bClosing = false;     // set while a close the user confirmed unloads the window
    bool m_changed = false;    // changes made since the file was read (OK saves them)
    QString sUnreadable;       // why the notes file could not be read; "" when it was
    QList<KeptLine> m_kept;    // lines of the file among the notes that are no notes
    QStringList m_readLines;   // the file's lines as read, to find another program's changes
    forms::ListBox *lstNotes = &lstNotes1;
};

// The procedure template a new notes file starts with.
QString defaultProcedureTemplate();

} // namespace tools
