// frmLib in edit mode: the editor, its buttons and Close with its saving.
#include <workshop/frmlib.h>

#include <workshop/libraryitems.h>
#include <workshop/treefolds.h>
#include <workshop/wizardlibrary.h>

#include <runtime/filesystem.h>
#include <runtime/paths.h>
#include <runtime/prompts.h>
#include <runtime/textcodec.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QFileInfo>

namespace workshop {

namespace {

constexpr double TallEditor = 6500;
const QString RunCaption = QStringLiteral("Run");
const QString RefreshCaption = QStringLiteral("  Refresh");

bool isTempFile(const QString &path)
{
    return path.endsWith(QLatin1String("/temp.txt")) || path.endsWith(QLatin1String("\\temp.txt"));
}

} // namespace

bool frmLib::inEditMode() const
{
    return txtEdit.Visible();
}

void frmLib::enterEditMode()
{
    txtEdit.Move(ucTit.Left(), ucTit.Top(), ucTit.Width(), ucTit.Height() + ucCode.Height());
    ucCode.setVisible(false);
    txtEdit.setVisible(true);
    cmdTitle.setCaption(RunCaption);
    cmdTitle.setVisible(false);
    for (forms::Control *c : std::initializer_list<forms::Control *>{&cmdgRun, &cmdgSave, &cmdHelp, &cmdView, &cmdFont, &cmdFunc, &Image1})
        c->setVisible(true);
    bModified = false;
    ucTit.setVisible(false);
    ucCode.NoEsc = true;
}

void frmLib::openEditor(const QString &text, int start, int length, const QString &filePath)
{
    Load();
    enterEditMode();
    nEditStart = start;
    nEditLen = length;
    sFilePath = filePath;
    txtEdit.setText(text);
    bModified = false;
}

void frmLib::leaveEditMode()
{
    for (forms::Control *c : std::initializer_list<forms::Control *>{&cmdgRun, &cmdgSave, &cmdHelp, &cmdView, &cmdFont, &cmdFunc, &Image1})
        c->setVisible(false);
    cmdTitle.setVisible(true);
    ucCode.noColor = true;
    // The code view down to the window's bottom margin, as before the edit.
    const double tree = ucTit.Top() + ucTit.Height();
    ucCode.Move(ucCode.Left(), tree + 100, ucCode.Width(), codeViewHeightBelow(tree + 100));
    ucTit.setVisible(true);
    ucCode.NoEsc = false;
}

// Back to browse mode's view of the code; a modal editing window closes.
void frmLib::showEditor()
{
    txtEdit.setVisible(false);
    ucCode.setVisible(true);
    cmdTitle.setCaption(RefreshCaption);
    if (bModalEdit)
        Unload();
}

void frmLib::shrinkEditor()
{
    if (txtEdit.Height() > TallEditor)
        txtEdit.setHeight(ucTit.Height());
}

void frmLib::cmdTitle_Click()
{
    vb::ignoringErrors([this] {
        if (cmdTitle.Caption() != RunCaption) {
            loadTree();
            return;
        }
        const QString text = txtEdit.Text();
        if (text.size() <= 5)
            return;
        shrinkEditor();
        ucCode.setVisible(true);
        runScript(text);
    });
}

// Saves without leaving the editor: a library item back into the library,
// as Close's Yes does, a file into its file.
void frmLib::cmdgSave_Click()
{
    bool saved = false;
    if (nEditStart >= 1 && nEditLen >= 0)
        saved = saveLibraryItem();
    else if (!sFilePath.isEmpty())
        saved = writeEditorFile();
    if (saved)
        bModified = false;
}

// Writes the editor text as the whole file (temporary file, then rename); a
// failure is shown and the old file stays.
bool frmLib::writeEditorFile()
{
    try {
        vb::writeFileAtomic(sFilePath, vb::encode1252(txtEdit.Text()));
        return true;
    } catch (const std::exception &e) {
        vb::MsgBox(vb::errorDescription(e), vb::vbExclamation);
        return false;
    }
}

void frmLib::cmdView_Click()
{
    vb::ignoringErrors([this] {
        ucCode.noColor = false;
        ucCode.setText(txtEdit.Text());
        shrinkEditor();
        const int caret = txtEdit.SelStart();
        if (caret > 0)
            ucCode.SetStrPos(lineAt(txtEdit.Text() + QStringLiteral("\r\n"), caret));
        ucCode.setVisible(true);
    });
}

void frmLib::cmdFont_Click()
{
    txtEdit.setFontSize(txtEdit.FontSize() < 11 ? 12 : 10);
}

void frmLib::cmdFunc_Click()
{
    shrinkEditor();
    ucCode.setVisible(true);
    runScript(QStringLiteral("File:Subfunc.mwz"));
}

void frmLib::cmdCancel_Click()
{
    if (isRunning()) { // the run stops first; Close acts once it has returned
        m_closeAfterRun = true;
        StopMe();
        return;
    }
    try {
        if (!txtEdit.Visible()) {
            Unload();
            return;
        }
        if (cmdTitle.Caption() == RunCaption) {
            leaveEditMode();
            if (txtEdit.Text().size() >= 6 && bModified && !saveEdits()) {
                enterEditMode(); // not saved (failed or cancelled): the text stays
                bModified = true;
                return;
            }
        }
        showEditor();
    } catch (const std::exception &) {
        // the editor stays shown
    }
}

// False when the text was not saved and the editor stays: a write failed (the
// user was told why) or the user cancelled.
bool frmLib::saveEdits()
{
    if (nEditStart < 1) {
        askFileName();
        return writeEditorFile();
    }
    const int answer = vb::MsgBox(QStringLiteral("Save changes?"), vb::vbYesNoCancel);
    if (answer == vb::vbCancel)
        return false;
    if (answer != vb::vbYes)
        return true;
    if (nEditLen >= 0)
        return saveLibraryItem();
    return sFilePath.isEmpty() || writeEditorFile();
}

// Writes the edited item's lines back into the library; the other items keep
// every character the file holds, and what another program wrote into the
// file meanwhile stays. Index lines it changed show in the tree.
bool frmLib::saveLibraryItem()
{
    const QString index = m_library->sIndexText();
    const std::optional<ItemBody> written = m_library->saveSourceSpan(nEditStart, nEditLen, txtEdit.Text());
    if (!written)
        return false;
    nEditStart = written->start;
    nEditLen = written->length;
    if (m_library->sIndexText() != index) {
        const TreeFolds folds = treeFoldsOf(shownTree(), ucTit.ListIndex());
        loadTree(&folds);
    }
    return true;
}

// Asks until a name is accepted. Cancel, an empty answer and the "*.txt"
// offered save as temp.txt of the WorkShop folder, the former one kept as
// temp.bak, so a new script is never lost; a name that gives no file is
// refused and asked again.
void frmLib::askFileName()
{
    for (;;) {
        QString answer = vb::InputBox(QStringLiteral("Input FileName without path for Saving\r\n"
                                                     "or Global_common_variable+FileName"),
                                      QStringLiteral("Save result"), QStringLiteral("*.txt"));
        if (answer.trimmed().isEmpty() || answer.startsWith(u'*'))
            answer = QStringLiteral("temp.txt");
        const QString path = m_library->ResolvePath(answer);
        if (path.isEmpty()) {
            vb::MsgBox(answer + QStringLiteral("\r\nThis name does not give a file. Input another name."),
                       vb::vbExclamation);
            continue;
        }
        if (isTempFile(path)) {
            if (QFileInfo::exists(path)) {
                const QString bak = path.left(path.size() - 3) + QStringLiteral("bak");
                vb::ignoringErrors([&] { vb::Kill(bak); });
                vb::Name(path, bak);
            }
        } else if (QFileInfo::exists(path)) {
            vb::MsgBox(path + QStringLiteral("\r\nThis File already exists. Input another name."), vb::vbExclamation);
            continue;
        }
        sFilePath = path;
        return;
    }
}

} // namespace workshop
