// frmNote: layout, opening, the notes file, views, copy and print.
#include <tools/frmnote.h>

#include <tools/notesfile.h>

#include <addin/codetext.h>
#include <forms/printer.h>
#include <forms/screen.h>
#include <runtime/app.h>
#include <runtime/clipboard.h>
#include <runtime/flagguard.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>
#include <vbide/projectfolders.h>
#include <vbide/projectnames.h>
#include <vbide/vbe.h>

namespace tools {

namespace {

constexpr long White = 0xFFFFFF;
constexpr long ButtonFace = 0x8000000F;
const QString CrLf = QStringLiteral("\r\n");

// Where the notes file leads when it is a link out of the project's folders;
// "" when it is none.
QString linkOut(const vbide::VBE *vbe, const QString &path)
{
    vbide::ProjectFolders folders(vbe ? vbe->ActiveVBProject() : nullptr);
    return folders.linkLeadingOut(path);
}

// The active project's file as the window's title names it: its file name, with
// its project where another open file bears that name too.
QString shownProjectFile(vbide::VBE *vbe)
{
    const vbide::VBProject *project = vbe->ActiveVBProject();
    return vbide::distinctFileNames(vbe->VBProjects(), {project->FileName()}).value(0);
}

bool overwriteAsked(const QString &question)
{
    return vb::MsgBoxWithCaptions(question, vb::vbOKCancel | vb::vbExclamation | vb::vbDefaultButton2,
                                  {QStringLiteral("&Overwrite"), QStringLiteral("Cancel")})
        == vb::vbOK;
}

} // namespace

QString defaultProcedureTemplate()
{
    static const char *const lines[] = {
        "Private Sub Name ()",
        "Dim i as long, j as long,n as long",
        "Dim str as string, str1 as string, str2 as string, x as single",
        "'-----",
        "on error GoTo merr",
        "Exit Sub",
        "'-----",
        "merr:",
        "MsgBox Err.Description",
        "Exit Sub",
        "End Sub",
    };
    QStringList out;
    for (const char *line : lines)
        out << QString::fromLatin1(line);
    return out.join(CrLf);
}

frmNote::frmNote() : Form(QStringLiteral("frmNote")) {}

void frmNote::build()
{
    setCaption(QStringLiteral("Project Tasks Notes"));
    setBorderStyle(3);
    setStartUpPosition(2);
    Move(0, 0, 10455 + 120, 5430 + 405);
    buildControls();
    connectEvents();
    lstNotes = &lstNotes1;
}

void frmNote::buildControls()
{
    txtGet.Move(105, 45, 9105, 315);
    cmdDone.Move(9270, 45, 1080, 315);
    cmdDone.setCaption(QStringLiteral("Done"));
    cmdDone.setToolTipText(QStringLiteral("Press Done to Apply selected action or press Enter"));
    lblHint.Move(120, 435, 4395, 255);
    const struct { forms::OptionButton &option; double left; double width; const char *caption; const char *tip; } views[] = {
        {optAll, 4635, 1455, "Whole List", "All Project Tasks List"},
        {optUnchecked, 6165, 1500, "Unchecked", "Unchecked Project Tasks List"},
        {optNote, 7725, 1320, "NotePad", "Notepad for contacts information"},
        {optProc, 9105, 1290, "Procedure", ""},
    };
    for (const auto &v : views) {
        v.option.Move(v.left, 390, v.width, 285);
        v.option.setCaption(QString::fromLatin1(v.caption));
        v.option.setToolTipText(QString::fromLatin1(v.tip));
    }
    optAll.setValue(true);
    for (forms::ListBox *list : {&lstNotes1, &lstNotes2}) {
        list->setStyle(1);
        list->Move(105, 705, 10215, 4155);
    }
    lstNotes2.setVisible(false);
    for (forms::TextBox *box : {&txtNote, &txtSub}) {
        box->setMultiLine(true);
        box->setScrollBars(2);
        box->setVisible(false);
    }
    const struct { forms::CommandButton &button; double left; double top; double width; const char *caption; const char *tip; } buttons[] = {
        {cmdOk, 120, 4980, 1215, "OK", ""},
        {cmdClose, 1560, 4980, 1215, "Close", ""},
        {cmdAdd, 4164, 4965, 1335, "Add Note", "Begin Add action to add record into the List"},
        {cmdAddRef, 5599, 4965, 1335, "Add Ref", "Adds reference of the current CodeLine into the List"},
        {cmdDel, 6998, 4965, 1215, "Delete", "Delete current record from the List"},
        {cmdCopy, 8289, 4965, 1035, "Copy", "Copy list into ClipBoard"},
        {cmdPrint, 9390, 4965, 975, "Print", "Print list"},
    };
    for (const auto &b : buttons) {
        b.button.Move(b.left, b.top, b.width, 375);
        b.button.setCaption(QString::fromLatin1(b.caption));
        b.button.setToolTipText(QString::fromLatin1(b.tip));
    }
    lstNotes1.setTabIndex(0);
}

void frmNote::connectEvents()
{
    for (forms::ListBox *list : {&lstNotes1, &lstNotes2}) {
        list->onClick = [this, list] { if (lstNotes == list) lstNotes_Click(); };
        list->onItemCheck = [this, list](int item) { if (lstNotes == list) lstNotes_ItemCheck(item); };
    }
    txtGet.onChange = [this] { txtGet_Change(); };
    txtGet.onKeyPress = [this](int &k) { txtGet_KeyPress(k); };
    txtGet.onGotFocus = [this] { txtGet_GotFocus(); };
    txtNote.onChange = [this] { textChanged(); };
    txtSub.onChange = [this] { textChanged(); };
    optAll.onClick = [this] { optAll_Click(); };
    optUnchecked.onClick = [this] { optUnchecked_Click(); };
    optNote.onClick = [this] { optNote_Click(); };
    optProc.onClick = [this] { optProc_Click(); };
    cmdDone.onClick = [this] { cmdDone_Click(); };
    cmdAdd.onClick = [this] { cmdAdd_Click(); };
    cmdAddRef.onClick = [this] { cmdAddRef_Click(); };
    cmdDel.onClick = [this] { cmdDel_Click(); };
    cmdCopy.onClick = [this] { cmdCopy_Click(); };
    cmdPrint.onClick = [this] { cmdPrint_Click(); };
    cmdOk.onClick = [this] { cmdOk_Click(); };
    cmdClose.onClick = [this] { cmdClose_Click(); };
    // Escape closes as Close does, asking first when changes are pending (a
    // note being typed among them).
    cmdClose.setCancel(true);
}

void frmNote::Display(vbide::VBE *vc1, bool &bVis)
{
    bVis = true;
    bStay = true;
    mVBE = vc1;
    Load();
    lstNotes = &lstNotes1;
    for (forms::Control *c : std::initializer_list<forms::Control *>{&lstNotes2, &txtNote, &txtSub})
        c->Move(lstNotes1.Left(), lstNotes1.Top(), lstNotes1.Width(), lstNotes1.Height());
    sDataFile = addin::GetProjectDataFileName(mVBE);
    if (sDataFile.size() < 2) {
        vb::MsgBox(QStringLiteral("Current project is not available."), vb::vbOKOnly);
        vb::FlagGuard closing(bClosing); // nothing was shown, nothing to ask about
        Unload();
        return;
    }
    setCaption(QStringLiteral("Project Tasks Notes - ") + shownProjectFile(mVBE));
    LoadNotes();
    Show(forms::vbModal);
    bVis = bStay;
}

void frmNote::Form_Activate()
{
    if (!isFirstActivation())
        return;
    if (lstNotes->ListCount() == 0)
        cmdAdd_Click();
    else
        lstNotes->SetFocus(); // never txtGet: its focus starts editing
}

void frmNote::openInput()
{
    txtGet.setLocked(false);
    txtGet.setBackColor(White);
    txtGet.SetFocus();
}

void frmNote::closeInput()
{
    txtGet.setLocked(true);
    txtGet.setBackColor(ButtonFace);
}

void frmNote::LoadNotes()
{
    m_changed = false;
    cmdOk.setEnabled(false);
    cmdDel.setEnabled(false);
    cmdDone.setEnabled(false);
    lblHint.setCaption(QString());
    nMode = Idle;
    closeInput();
    const QString out = linkOut(mVBE, sDataFile);
    NotesRead read = out.isEmpty() ? readNotesFile(sDataFile) : NotesRead{};
    const NotesContent &content = read.content;
    sUnreadable = read.unreadable;
    m_readLines = read.lines;
    if (!out.isEmpty()) {
        sUnreadable = vbide::linkLeadingOutReason(out);
        vb::MsgBox(QStringLiteral("The notes file \"%1\" is a link to \"%2\", outside the project's folders: it is "
                                  "neither read nor written. No notes are shown, and OK will not write over the file.")
                       .arg(sDataFile, out),
                   vb::vbExclamation);
    } else if (!sUnreadable.isEmpty())
        vb::MsgBox(QStringLiteral("The notes file \"%1\" could not be read (%2). No notes are shown, "
                                  "and OK will not write over the file.")
                       .arg(sDataFile, sUnreadable),
                   vb::vbExclamation);
    m_kept = content.kept;
    if (!m_kept.isEmpty())
        vb::MsgBox(QStringLiteral("%1 of the notes file \"%2\" %3 not notes (a note line begins with \"0,\" or "
                                  "\"1,\"). They are not listed, and OK keeps them in the file as they are.")
                       .arg(m_kept.size() == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(m_kept.size()),
                            sDataFile, m_kept.size() == 1 ? QStringLiteral("is") : QStringLiteral("are")),
                   vb::vbInformation);
    {
        vb::FlagGuard loading(bLoading);
        for (qsizetype i = 0; i < content.notes.size(); ++i) {
            lstNotes->AddItem(content.notes[i].text);
            lstNotes->setItemData(lstNotes->NewIndex(), long(i) + 1);
            lstNotes->setSelected(lstNotes->NewIndex(), content.notes[i].done);
        }
        txtNote.setText(content.notePad);
        txtSub.setText(content.procTemplate);
    }
    if (lstNotes->ListCount() > 0)
        lstNotes->setListIndex(0); // runs the list click
}

bool frmNote::SaveNotes()
{
    if (!sUnreadable.isEmpty()) {
        vb::MsgBox(QStringLiteral("The notes file \"%1\" could not be read (%2), so it is not written "
                                  "over. Copy keeps your notes on the clipboard.")
                       .arg(sDataFile, sUnreadable),
                   vb::vbExclamation);
        return false;
    }
    NotesContent content;
    QList<int> origins;
    for (int i = 0; i < lstNotes->ListCount(); ++i) {
        content.notes.append({lstNotes->List(i), lstNotes->Selected(i)});
        origins.append(int(lstNotes->ItemData(i)) - 1);
    }
    content.notePad = txtNote.Text();
    content.procTemplate = txtSub.Text();
    if (const auto clash = markerClash(content)) {
        showMarkerClash(*clash);
        return false;
    }
    NotesRead fileNow;
    const std::optional<QList<KeptLine>> kept = keptWithOtherChanges(fileNow);
    if (!kept)
        return false;
    content.kept = keptAmongNotes(*kept, origins);
    try {
        writeNotesFile(sDataFile, content, fileNow.text, fileNow.byteOrderMark);
        return true;
    } catch (const std::exception &e) {
        vb::MsgBox(vb::errorDescription(e), vb::vbExclamation);
        return false;
    }
}

// The lines among the notes that a save keeps: those read, and the lines
// another program added among the notes since. Any other change it made is
// named and written over only after Overwrite; nothing after Cancel, nor when
// the file can no longer be read or has become a link out of the project.
// `fileNow` receives the file as it is now.
std::optional<QList<KeptLine>> frmNote::keptWithOtherChanges(NotesRead &fileNow)
{
    if (const QString out = linkOut(mVBE, sDataFile); !out.isEmpty()) {
        vb::MsgBox(QStringLiteral("The notes file \"%1\" is now a link to \"%2\", outside the project's folders, "
                                  "so it is not written.")
                       .arg(sDataFile, out),
                   vb::vbExclamation);
        return std::nullopt;
    }
    fileNow = readNotesFile(sDataFile);
    const NotesRead &now = fileNow;
    if (!now.unreadable.isEmpty()) {
        vb::MsgBox(QStringLiteral("The notes file \"%1\" can no longer be read (%2), so it is not written over.")
                       .arg(sDataFile, now.unreadable),
                   vb::vbExclamation);
        return std::nullopt;
    }
    if (now.lines == m_readLines)
        return m_kept;
    const NotesChange change = notesChangedSince(m_readLines, now.lines);
    if (change.kept)
        return change.kept;
    if (!overwriteAsked(notesChangeQuestion(sDataFile, change)))
        return std::nullopt;
    return change.keptOverwriting;
}

// Shows the text view holding a line that would read back as a marker, the
// line selected, and says why it is not saved.
void frmNote::showMarkerClash(const MarkerClash &clash)
{
    forms::OptionButton &view = clash.inTemplate ? optProc : optNote;
    forms::TextBox &box = clash.inTemplate ? txtSub : txtNote;
    if (!view.Value())
        view.setValue(true);
    box.setSelStart(int(clash.position));
    box.setSelLength(int(clash.line.size()));
    vb::MsgBox(markerClashMessage(clash), vb::vbExclamation);
    box.SetFocus(); // Return on OK would only refuse again
}

void frmNote::textChanged()
{
    if (!bLoading)
        markChanged();
}

void frmNote::markChanged()
{
    m_changed = true;
    updateOk();
}

// OK saves the changes made and a note typed but not yet taken.
void frmNote::updateOk()
{
    cmdOk.setEnabled(m_changed || typedTextPending());
}

void frmNote::optAll_Click()
{
    optNote.setEnabled(true);
    optProc.setEnabled(true);
    if (txtNote.Visible() || txtSub.Visible()) {
        cmdDel.setEnabled(bDelWasEnabled);
        txtNote.setVisible(false);
        txtSub.setVisible(false);
        lblHint.setCaption(modeHint(nMode)); // the text view's hint is no longer true
        if (nMode != Idle)
            txtGet.setBackColor(White); // the action begun before is still open
        lstNotes->SetFocus();
        for (forms::Control *c : std::initializer_list<forms::Control *>{&optUnchecked, &cmdDone, &cmdAdd, &cmdAddRef, &txtGet})
            c->setEnabled(true);
        return;
    }
    txtGet.setText(QString());
    lstNotes2.setVisible(false);
    lstNotes1.setVisible(true);
    lstNotes = &lstNotes1;
    if (bLoading)
        return;
    if (lstNotes1.ListCount() == 0) {
        cmdDel.setEnabled(false);
        return;
    }
    const int index = std::clamp(lstNotes1.ListIndex(), 0, lstNotes1.ListCount() - 1);
    vb::ignoringErrors([&] { lstNotes1.setListIndex(index); });
}

void frmNote::buildUncheckedList()
{
    lstNotes2.Clear();
    for (int i = 0; i < lstNotes1.ListCount(); ++i)
        if (!lstNotes1.Selected(i)) {
            lstNotes2.AddItem(lstNotes1.List(i));
            lstNotes2.setItemData(lstNotes2.NewIndex(), i);
        }
    lstNotes = &lstNotes2;
}

void frmNote::optUnchecked_Click()
{
    optNote.setEnabled(false);
    optProc.setEnabled(false);
    txtGet.setText(QString());
    buildUncheckedList();
    if (bLoading)
        return;
    lstNotes1.setVisible(false);
    lstNotes2.setVisible(true);
    if (lstNotes2.ListCount() == 0) {
        cmdDel.setEnabled(false);
        lstNotes_Click();
        return;
    }
    lstNotes2.setListIndex(0);
}

void frmNote::optNote_Click()
{
    if (!txtSub.Visible())
        bDelWasEnabled = cmdDel.Enabled();
    cmdDel.setEnabled(false);
    txtNote.setVisible(true);
    txtSub.setVisible(false);
    lblHint.setCaption(QStringLiteral("Type information you need into the NotePad"));
    for (forms::Control *c : std::initializer_list<forms::Control *>{&optUnchecked, &cmdDone, &txtGet, &cmdAdd, &cmdAddRef})
        c->setEnabled(false);
    txtGet.setBackColor(ButtonFace);
    txtNote.SetFocus();
}

void frmNote::optProc_Click()
{
    if (!txtNote.Visible())
        bDelWasEnabled = cmdDel.Enabled();
    cmdDel.setEnabled(false);
    txtSub.setVisible(true);
    lblHint.setCaption(QStringLiteral("Create template for Sub or function"));
    for (forms::Control *c : std::initializer_list<forms::Control *>{&optUnchecked, &cmdDone, &cmdAdd, &cmdAddRef, &txtGet})
        c->setEnabled(false);
    txtGet.setBackColor(ButtonFace);
    if (txtSub.Text().size() < 3)
        txtSub.setText(defaultProcedureTemplate()); // a change: OK is enabled
    txtSub.SetFocus();
}

// The text Copy and Print take: the shown text box, or the bound list's notes.
QString frmNote::shownText() const
{
    if (optNote.Value())
        return txtNote.Text();
    if (optProc.Value())
        return txtSub.Text();
    QString text;
    for (int i = 0; i < lstNotes->ListCount(); ++i)
        text += lstNotes->List(i) + CrLf;
    return text;
}

void frmNote::cmdCopy_Click()
{
    const QString text = shownText();
    vb::ignoringErrors([&] {
        vb::Clipboard::Clear();
        vb::Clipboard::SetText(text);
    });
}

void frmNote::cmdPrint_Click()
{
    vb::Screen::Hourglass hourglass;
    const QString text = shownText();
    forms::Printer printer;
    printer.setDocumentName(QStringLiteral("Project Tasks Notes"));
    printer.setFontSize(10);
    try {
        QString rest = text;
        while (!rest.isEmpty()) {
            const qsizetype end = rest.indexOf(CrLf);
            printer.setCurrentX(400);
            printer.Print(end < 0 ? rest : rest.left(end));
            rest = end < 0 ? QString() : rest.mid(end + 2);
        }
        printer.EndDoc();
    } catch (const std::exception &e) {
        vb::ignoringErrors([&] { printer.KillDoc(); });
        vb::MsgBox(vb::errorDescription(e), vb::vbExclamation);
    }
}

// OK saves from the full list.
bool frmNote::saveAll()
{
    if (optUnchecked.Value())
        optAll.setValue(true); // binds the full list
    return SaveNotes();
}

// A note typed and not yet taken with Done is taken first, as Close's Yes does.
void frmNote::cmdOk_Click()
{
    if (typedTextPending())
        cmdDone_Click();
    if (!saveAll())
        return;
    vb::FlagGuard closing(bClosing);
    Unload();
}

void frmNote::cmdClose_Click()
{
    Unload(); // asks first when changes are pending
}

// A note typed into the open input box and not yet taken with Done.
bool frmNote::typedTextPending() const
{
    if (nMode == AddNote || nMode == AddReference)
        return !txtGet.Text().isEmpty();
    if (nMode == EditNote) {
        const int i = lstNotes->ListIndex();
        return i >= 0 && lstNotes->List(i) != txtGet.Text();
    }
    return false;
}

bool frmNote::changesPending() const
{
    return m_changed || typedTextPending();
}

// Asks before changes are dropped: Yes saves (a typed note is taken first), No drops
// them, Cancel keeps the window. True when the window may close.
bool frmNote::confirmClose()
{
    if (!changesPending())
        return true;
    const int answer = vb::MsgBox(QStringLiteral("Save the changes to the project notes?"),
                                  vb::vbYesNoCancel | vb::vbQuestion, QStringLiteral("Project Tasks Notes"));
    if (answer == vb::vbNo)
        return true;
    if (answer != vb::vbYes)
        return false;
    if (typedTextPending())
        cmdDone_Click();
    return saveAll();
}

void frmNote::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    (void)UnloadMode;
    if (!bClosing && !confirmClose())
        Cancel = 1;
}

} // namespace tools
