// frmNote: the input box's actions (Add, Add Ref, Edit, Delete, Done, Go) and
// the list events.
#include <tools/frmnote.h>

#include <runtime/flagguard.h>
#include <runtime/format.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

namespace tools {

namespace {

const QString ReferenceMark = QStringLiteral("    in CodeModule = ");
const QString GoMark = QStringLiteral("  in CodeModule = ");

// A whole number, or a run-time error (13) for anything else.
int wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        vb::raiseError(13);
    return n;
}

QString threeDigits(int n)
{
    return vb::Format(vb::Variant(n), QStringLiteral("000"));
}

// A note stays one line: line breaks pasted into the box are dropped.
QString oneLine(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

} // namespace

QString frmNote::modeHint(int mode)
{
    switch (mode) {
    case AddNote:
    case AddReference:
        return QStringLiteral("Input text and press \"Done\" button or \"Enter\"");
    case EditNote:
        return QStringLiteral("Edit current line and press \"Done\" button or \"Enter\"");
    default:
        return {};
    }
}

void frmNote::cmdAdd_Click()
{
    txtGet.setText(QString());
    lblHint.setCaption(modeHint(AddNote));
    nMode = AddNote;
    openInput();
    cmdDel.setEnabled(false);
}

void frmNote::cmdAddRef_Click()
{
    cmdAdd_Click();
    nMode = AddReference;
}

void frmNote::EnterEditMode()
{
    lblHint.setCaption(modeHint(EditNote));
    nMode = EditNote;
    openInput();
    cmdAdd.setEnabled(false);
    cmdAddRef.setEnabled(false);
    cmdDel.setEnabled(false);
}

void frmNote::txtGet_GotFocus()
{
    if (nMode == Idle && txtGet.Text().size() >= 2)
        EnterEditMode();
}

void frmNote::txtGet_Change()
{
    if (cmdDone.Caption() == QLatin1String("Go"))
        cmdDone.setCaption(QStringLiteral("Done"));
    cmdDone.setEnabled(!txtGet.Text().isEmpty());
    updateOk();
}

// Escape closes the window as Close does: a note being typed counts as a
// change, so it is asked about (Cancel keeps it in the box), never dropped.
void frmNote::txtGet_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        cmdDone_Click();
    } else if (KeyAscii == 27) {
        KeyAscii = 0;
        cmdClose_Click();
    }
}

void frmNote::cmdDel_Click()
{
    if (vb::MsgBox(QStringLiteral("Do you want to delete this line?"), vb::vbYesNo,
                   QStringLiteral("Attention")) != vb::vbYes)
        return;
    markChanged();
    nMode = DeleteNote;
    cmdDone_Click();
}

void frmNote::cmdDone_Click()
{
    try {
        if (cmdDone.Caption() == QLatin1String("Go") && nMode == Idle) {
            if (goToReference())
                return;
        } else if (nMode == AddReference && !appendReference()) {
            const bool changed = m_changed; // nothing was added
            finishAction();
            m_changed = changed;
            updateOk();
            return;
        }
        const QString text = oneLine(txtGet.Text());
        if (nMode == AddNote || nMode == AddReference)
            addNote(text);
        else if (nMode == EditNote)
            editNote(text);
        else if (nMode == DeleteNote && !deleteNote())
            return;
        finishAction();
    } catch (const std::exception &) {
        // an error ends the action; the window stays usable
    }
}

// Follows "  in CodeModule = Module, 005 <header>" or "..., 025". True when
// the window closed; false when the note holds no reference to follow.
// Errors (a missing module, a number that cannot be read) end the action.
bool frmNote::goToReference()
{
    QString t = txtGet.Text();
    const qsizetype mark = t.indexOf(GoMark);
    if (mark < 0)
        return false;
    t = t.mid(mark + GoMark.size());
    const qsizetype comma = t.indexOf(u',');
    if (comma < 0)
        return false;
    const QString module = t.left(comma).trimmed();
    const QString r = t.mid(comma + 1).trimmed();
    vbide::CodeModule *code = mVBE->activeProject().VBComponents().Item(module)->CodeModule();
    int target;
    if (r.indexOf(u' ') == 3) {
        const int offset = wholeNumber(r.left(3));
        const QString header = r.mid(4).trimmed();
        int sl = 1, sc = 1, el = -1, ec = -1;
        if (!code->Find(header, sl, sc, el, ec, true, false, false))
            vb::raiseError(5); // the header is gone: nothing to follow
        target = sl + offset;
    } else {
        target = wholeNumber(r);
    }
    if (!confirmClose())
        return true; // the window stays, the caret too
    code->CodePane()->SetSelection(target, 1, target, 1);
    code->CodePane()->Show();
    bStay = false;
    vb::FlagGuard closing(bClosing);
    Unload();
    return true;
}

// Appends the caret line's reference to the typed note; false (with the
// message) when no code window is active.
bool frmNote::appendReference()
{
    vbide::CodePane *pane = mVBE ? mVBE->ActiveCodePane() : nullptr;
    if (!pane) {
        vb::MsgBox(QStringLiteral("Current CodeModule is not available. Can not save reference."), vb::vbOKOnly);
        return false;
    }
    int s, sc, el, ec;
    pane->GetSelection(s, sc, el, ec);
    vbide::CodeModule *code = pane->CodeModule();
    QString suffix = QString(21, u' ') + QStringLiteral("in CodeModule = ") + code->Name();
    vbide::ProcKind kind;
    const QString proc = code->ProcOfLine(s, kind);
    if (proc.isEmpty()) {
        suffix += QStringLiteral(", ") + threeDigits(s);
    } else {
        const int body = code->ProcBodyLine(proc, kind);
        if (body > 0)
            suffix += QStringLiteral(", ") + threeDigits(s - body) + u' ' + code->Lines(body, 1);
    }
    txtGet.setText(txtGet.Text() + suffix);
    return true;
}

void frmNote::addNote(const QString &text)
{
    nMode = AddNote;
    lstNotes->AddItem(text);
    if (optUnchecked.Value()) {
        lstNotes1.AddItem(text);
        lstNotes2.setItemData(lstNotes2.NewIndex(), lstNotes1.NewIndex());
    }
}

void frmNote::editNote(const QString &text)
{
    const int i = lstNotes->ListIndex();
    if (i < 0)
        return;
    lstNotes->setList(i, text);
    if (optUnchecked.Value())
        lstNotes1.setList(int(lstNotes2.ItemData(i)), text);
}

// False when no note was selected (nothing changes).
bool frmNote::deleteNote()
{
    int i = lstNotes->ListIndex();
    if (i < 0)
        return false;
    const int k = int(lstNotes->ItemData(i));
    lstNotes->RemoveItem(i);
    if (optUnchecked.Value()) {
        lstNotes1.RemoveItem(k);
        lstNotes = &lstNotes1;
        vb::FlagGuard loading(bLoading);
        buildUncheckedList();
    }
    if (i >= lstNotes->ListCount())
        --i;
    if (i < 0) {
        cmdDel.setEnabled(false);
    } else {
        vb::FlagGuard loading(bLoading);
        lstNotes->setListIndex(i);
    }
    return true;
}

// Back to idle after an action; after an Add the next Add begins.
void frmNote::finishAction()
{
    const int finished = nMode;
    nMode = Idle;
    txtGet.setText(QString());
    cmdDone.setEnabled(false);
    closeInput();
    markChanged();
    lstNotes->SetFocus();
    lstNotes_Click();
    if (finished == AddNote)
        cmdAdd_Click();
}

void frmNote::lstNotes_Click()
{
    vb::ignoringErrors([this] {
        nMode = Idle;
        closeInput();
        txtGet.setText(QString());
        lblHint.setCaption(QString());
        cmdAdd.setEnabled(true);
        cmdAddRef.setEnabled(true);
        const int i = lstNotes->ListIndex();
        if (i < 0)
            return;
        const QString text = lstNotes->List(i);
        txtGet.setText(text);
        cmdDel.setEnabled(true);
        if (text.contains(ReferenceMark))
            cmdDone.setCaption(QStringLiteral("Go"));
    });
}

void frmNote::lstNotes_ItemCheck(int Item)
{
    if (bLoading)
        return;
    markChanged();
    if (optUnchecked.Value())
        vb::ignoringErrors([&] {
            lstNotes1.setSelected(int(lstNotes2.ItemData(Item)), lstNotes2.Selected(Item));
        });
}

} // namespace tools
