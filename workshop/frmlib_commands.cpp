// frmLib: the library menu of the title tree (edit the whole library, new
// script, edit an item's script, add, delete, rename items).
#include <workshop/frmlib.h>

#include <addin/listedlines.h>

#include <workshop/frmmwopt.h>
#include <workshop/frmresult.h>
#include <workshop/libraryedit.h>
#include <workshop/libraryfile.h>
#include <workshop/libraryitems.h>
#include <workshop/wizardlibrary.h>

#include <runtime/prompts.h>
#include <runtime/textcodec.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QFileInfo>
#include <runtime/strings.h>

#include <algorithm>

namespace workshop {

namespace {

enum LibraryCommand {
    EditLibrary = 0, NewScript = 1, EditScript = 2, AddItem = 3, DeleteItem = 4, EditRaw = 5, RenameItem = 6
};

const QString CrLf = QStringLiteral("\r\n");

QString exampleLibrary()
{
    return QStringList{"+First string", "++Second string{met2}", "+Second string", "", "{met2}",
                       "Find:one,two,three", "::Title example", "1111111", "222222", "33333"}
        .join(CrLf);
}

QString newScriptTemplate()
{
    return QStringList{"Form{", "}", "Code{", "}"}.join(CrLf);
}

// Two texts with the same lines, whatever ends them.
bool sameLines(const QString &a, const QString &b)
{
    const auto endsLine = [](const QString &t) { return t.endsWith(u'\n') || t.endsWith(u'\r'); };
    return endsLine(a) == endsLine(b) && vb::splitLines(a) == vb::splitLines(b);
}

void attention(const QString &text)
{
    vb::MsgBox(text, vb::vbExclamation);
}

// The command's own word in "Item not found. Can not complete ...".
QString notFound(const QString &command)
{
    return QStringLiteral("Item not found. Can not complete ") + command;
}

// An entry the tree shows that the file no longer holds (another program
// renamed or removed it).
QString notInFile(const QString &command, const QString &entry)
{
    return notFound(command) + CrLf + CrLf + QStringLiteral("\"%1\" is not in the library file as it is now; another "
                                                            "program may have changed it. Refresh shows the library as "
                                                            "the file holds it.")
                                                 .arg(captionOfTitle(entry));
}

// An index entry whose key no item of the library has.
QString withoutItem(const QString &caption, const QString &key)
{
    return QStringLiteral("\"%1\" has no text in the wizard library: no item of the library file has its key %2. "
                          "Nothing is opened; add the item's text with \"Edit Ruzuzi Didaze menu\", or delete the "
                          "entry.")
        .arg(caption, key);
}

// An entry whose key more than one item of the library bears: the first opens.
QString firstOfKey(const QString &caption, const QString &key, int items)
{
    return QStringLiteral("The library file holds %1 items of the key %2; \"%3\" opens the first of them. %4 after "
                          "it %5 reached only with \"Edit Ruzuzi Didaze menu\".")
        .arg(items)
        .arg(key, caption, items == 2 ? QStringLiteral("The one") : QStringLiteral("The %1").arg(items - 1),
             items == 2 ? QStringLiteral("is") : QStringLiteral("are"));
}

QString changedLines(const QStringList &was, const QStringList &now)
{
    const LinesChanged change = linesChanged(was, now);
    QString text = addin::listedLines(QStringLiteral("Lines it added:"), change.added)
                   + addin::listedLines(QStringLiteral("Lines it removed or changed:"), change.removed);
    return text.isEmpty() ? CrLf + CrLf + QStringLiteral("It changed the order of the lines.") : text;
}

// OK (the command's own caption) or Cancel; Cancel is the default.
bool okOrCancel(const QString &text, const QString &ok)
{
    return vb::MsgBoxWithCaptions(text, vb::vbOKCancel | vb::vbExclamation | vb::vbDefaultButton2,
                                  {ok, QStringLiteral("Cancel")})
           == vb::vbOK;
}

// Asked when another program changed the lines an item command changes
// (`was`, `now`) after the command read the file: OK applies it to them as
// they are now.
bool changedOwnLinesAsked(const ItemCommand &command, const QStringList &was, const QStringList &now)
{
    const QString caption = captionOfTitle(command.entry);
    const QString cancel = QStringLiteral(" Cancel writes nothing.");
    switch (command.kind) {
    case ItemCommand::Delete:
        return okOrCancel(QStringLiteral("Another program changed the item \"%1\" in the wizard library while you "
                                         "were asked.")
                                  .arg(caption)
                              + changedLines(was, now) + CrLf + CrLf
                              + QStringLiteral("Delete deletes the item as it is now, those lines with it.") + cancel,
                          QStringLiteral("&Delete"));
    case ItemCommand::Rename:
        return okOrCancel(QStringLiteral("Another program changed the entry \"%1\" in the wizard library while you "
                                         "were typing; it is now:")
                                  .arg(caption)
                              + CrLf + CrLf + QStringLiteral("    ") + now.value(0) + CrLf + CrLf
                              + QStringLiteral("Rename renames it as it is now.") + cancel,
                          QStringLiteral("&Rename"));
    case ItemCommand::Add:
        break;
    }
    return okOrCancel(QStringLiteral("Another program changed the entry \"%1\", which the new item goes %2, in the "
                                     "wizard library while the item options were open; it is now:")
                              .arg(caption, command.item.over ? QStringLiteral("over") : QStringLiteral("under"))
                          + CrLf + CrLf + QStringLiteral("    ") + now.value(0) + CrLf + CrLf
                          + QStringLiteral("Add puts the new item there as it is now.") + cancel,
                      QStringLiteral("&Add"));
}

// What the user is told before a delete besides the question: what another
// program changed in the item since the workshop read the library (`shown`:
// the item's lines as read), and what of its key stays in the file.
QString deleteDetails(const QStringList &lines, int entry, const QStringList &shown)
{
    const std::optional<QString> key = keyOfIndexLine(lines[entry]);
    if (!key)
        return {};
    QString text;
    if (const QStringList item = itemLines(lines, *key); item != shown)
        text += CrLf + CrLf
                + QStringLiteral("Another program changed the item %1 since the workshop read the library.").arg(*key)
                + changedLines(shown, item) + CrLf + CrLf
                + QStringLiteral("Delete deletes the item as it is now, those lines with it.");
    const LeftByDelete left = leftByDelete(lines, entry);
    if (left.items > 0)
        text += CrLf + CrLf
                + QStringLiteral("The library file holds %1 items of the key %2: the first goes, %3 after it %4 in "
                                 "the file.")
                      .arg(left.items + 1)
                      .arg(*key, left.items == 1 ? QStringLiteral("the one") : QString::number(left.items),
                           left.items == 1 ? QStringLiteral("stays") : QStringLiteral("stay"));
    if (!left.entries.isEmpty())
        text += CrLf + CrLf
                + QStringLiteral("The index keeps the other entries of the key %1: %2; %3.")
                      .arg(*key, u'"' + left.entries.join(QStringLiteral("\", \"")) + u'"',
                           left.items > 0 ? QStringLiteral("they lead to the item after it")
                                          : QStringLiteral("with the item gone they lead to no text"));
    return text;
}

// The library file for a command that may write it; nothing, after telling
// the user, when the file exists but cannot be read: a command that went on
// would write an empty library over it.
std::optional<WizardLibrary::FileText> libraryFile(const WizardLibrary &library)
{
    WizardLibrary::FileText file = library.readFile();
    if (!file.error.isEmpty()) {
        attention(unreadableLibrary(file.error));
        return std::nullopt;
    }
    return file;
}

} // namespace

void frmLib::ucTit_QuickReminder(int iCode)
{
    vb::ignoringErrors([&] {
        switch (iCode) {
        case AddItem: addLibraryItem(); return;
        case DeleteItem: deleteLibraryItem(); return;
        case RenameItem: renameLibraryItem(); return;
        case EditLibrary: editWholeLibrary(); return;
        case NewScript: developNewScript(); return;
        case EditScript: editItemText(false); return;
        case EditRaw: editItemText(true); return;
        default: return;
        }
    });
}

void frmLib::clearEditorTarget()
{
    nEditStart = 0;
    nEditLen = 0;
    sFilePath.clear();
    txtEdit.setText(QString());
}

// The whole library as the file holds it now, every line as it stands.
void frmLib::editWholeLibrary()
{
    clearEditorTarget();
    const std::optional<WizardLibrary::FileText> read = libraryFile(*m_library);
    if (!read)
        return;
    const QString &file = read->text;
    const QString text = file.size() < 5 ? exampleLibrary() : file;
    frmResult dialog;
    dialog.NewWidth(false);
    QString shown = text;
    const int line = ucTit.ListIndex();
    // Not written (Cancel to the question about another program's change, a
    // failed write): the dialog comes back with the text as typed.
    while (dialog.DisplayRes(shown, QStringLiteral("Edit Dizud Adadav menu..."),
                             QStringLiteral("Editing Dizud Adadav menu"), line)) {
        // A text with the file's lines is not written again: the file keeps
        // its bytes, line ends included. Written, the lines that stand keep
        // their own line ends.
        const QString edited = dialog.txtRes.Text();
        if (sameLines(edited, file) || m_library->SaveLibrary(edited, *read, WizardLibrary::LineEnds::Own)) {
            reloadKeepingFolds();
            break;
        }
        shown = edited;
    }
    dialog.Unload();
}

void frmLib::developNewScript()
{
    clearEditorTarget();
    enterEditMode();
    openEditorFile(QStringLiteral("temp.txt"));
    if (txtEdit.Text().size() < 2)
        txtEdit.setText(newScriptTemplate());
    txtEdit.SetFocus();
    bModified = false;
}

// The item as the file holds it now, though the tree was only refreshed. An
// entry whose key has no item in the library is said, and nothing opens.
void frmLib::editItemText(bool raw)
{
    const QString title = chosenEntry();
    reloadIfChangedOnDisk();
    clearEditorTarget();
    const auto open = [this](const QString &text) {
        enterEditMode();
        if (!text.isNull())
            txtEdit.setText(text);
        txtEdit.SetFocus();
        bModified = false;
    };
    const qsizetype brace = title.indexOf(u'{');
    const qsizetype close = brace < 0 ? -1 : title.indexOf(u'}', brace + 1);
    if (title.isEmpty() || brace < 4 || close < brace + 2) {
        open({});
        return;
    }
    const QString key = u'{' + title.mid(brace + 1, close - brace - 1).trimmed() + u'}';
    const auto body = findBody(m_library->txtCode(), key);
    const int skip = body ? findLineLength(body->text) : 0;
    const auto source = body ? m_library->sourceOf(body->start + skip, body->length - skip) : std::nullopt;
    if (!source) {
        attention(withoutItem(captionOfTitle(title), key));
        return;
    }
    if (const int items = itemsOfKey(m_library->txtCode(), key); items > 1)
        attention(firstOfKey(captionOfTitle(title), key, items));
    nEditStart = source->start;
    nEditLen = source->length;
    const auto file = raw ? std::nullopt : fileOfBody(body->text.mid(skip));
    if (file) {
        enterEditMode();
        openEditorFile(*file);
        txtEdit.SetFocus();
        bModified = false;
        return;
    }
    open(source->text);
}

// Opens a file named by a path expression in the editor (created when missing).
void frmLib::openEditorFile(const QString &name)
{
    sFilePath = m_library->ResolvePath(name);
    if (vb::UCase(sFilePath).contains(QLatin1String("RUZAVAR.TXT"))) {
        vb::MsgBox(QStringLiteral("File too big for editting. Use another editor."), vb::vbExclamation,
                   QStringLiteral("Attention"));
        sFilePath.clear();
        cmdCancel_Click();
        return;
    }
    if (!QFileInfo::exists(sFilePath))
        vb::writeFileAtomic(sFilePath, {});
    nEditLen = -1;
    txtEdit.setText(vb::readTextFile(sFilePath));
}

// The text of the current tree entry; "" for none and for the fixed entry,
// which heads the full tree only (a search leaves library entries alone, the
// first of them on line 1).
QString frmLib::chosenEntry()
{
    const int line = ucTit.ListIndex();
    if (line < 1)
        return {};
    const QString text = ucTit.List(line);
    return text == qbColorTitle().text ? QString() : text;
}

// The index line of the current tree entry: found by its text, so that a
// narrowed tree acts on the entry shown; -1 for the fixed entry or none.
int frmLib::currentIndexLine(const QStringList &lines)
{
    const QString entry = chosenEntry();
    if (entry.isEmpty())
        return -1;
    const int found = indexLineOfTitle(lines, entry);
    if (found == -2)
        attention(QStringLiteral("This entry stands more than once in the library. Edit the library menu instead."));
    return found;
}

// The index line of the entry a command changes; -2, after telling the user,
// when it stands twice or the file no longer holds it.
int frmLib::changedIndexLine(const QStringList &lines, const QString &command)
{
    const int entry = currentIndexLine(lines);
    if (entry == -1 && !chosenEntry().isEmpty()) {
        attention(notInFile(command, chosenEntry()));
        return -2;
    }
    return entry;
}

void frmLib::addLibraryItem()
{
    const auto read = libraryFile(*m_library);
    if (!read)
        return;
    const QStringList lines = vb::splitLines(read->text);
    const QString adding = QStringLiteral("adding");
    const int entry = changedIndexLine(lines, adding);
    if (entry == -2)
        return;
    if (entry < 0) {
        attention(QStringLiteral("Choose the entry the new item goes over or under."));
        return;
    }
    const QString title = chosenEntry();
    frmMWOpt &options = mwOpt;
    for (;;) {
        if (options.Display() != 1)
            break;
        NewItem item{options.txtName.Text(), options.txtCap.Text(), options.txtFile.Text(),
                     options.chkExe.Value() == forms::vbChecked, options.optOver.Value()};
        const QString key = keyOfName(item.name);
        const auto now = libraryFile(*m_library);
        if (!now)
            break;
        if (keyInIndex(lines, key) || keyInIndex(vb::splitLines(now->text), key)) {
            attention(QStringLiteral("Item with ") + key + QStringLiteral(" name already exists. Use another name."));
            continue;
        }
        writeItemCommand({ItemCommand::Add, title, item, {}}, *read, adding);
        break;
    }
    options.Unload();
}

// Asked first; then, when there is more to say (another program changed the
// item since the workshop read the library, or its key has more items or
// entries than this one), that is said and asked again.
void frmLib::deleteLibraryItem()
{
    if (vb::MsgBox(QStringLiteral("Do you realy want to delete the Item?"), vb::vbYesNo) != vb::vbYes)
        return;
    const auto read = libraryFile(*m_library);
    if (!read)
        return;
    const QStringList lines = vb::splitLines(read->text);
    const QString deletion = QStringLiteral("deletion");
    const int entry = changedIndexLine(lines, deletion);
    if (entry == -2)
        return;
    if (!deleteItem(read->text, entry)) {
        if (lines.size() > indexLineCount(lines) + 1)
            attention(notFound(deletion));
        return;
    }
    const QString title = chosenEntry();
    const std::optional<QString> key = keyOfIndexLine(lines[entry]);
    const QStringList shown = key ? itemLines(vb::splitLines(m_library->codeSource()), *key) : QStringList();
    if (const QString details = deleteDetails(lines, entry, shown); !details.isEmpty()
        && !okOrCancel(QStringLiteral("Delete the item \"%1\"?").arg(captionOfTitle(title)) + details,
                       QStringLiteral("&Delete")))
        return;
    writeItemCommand({ItemCommand::Delete, title, {}, {}}, *read, deletion);
}

// A caption that would hold a character the item options dialog refuses is
// refused with why, and asked for again; the file stays as it is.
void frmLib::renameLibraryItem()
{
    const auto read = libraryFile(*m_library);
    if (!read)
        return;
    const QStringList lines = vb::splitLines(read->text);
    const QString renaming = QStringLiteral("renaming");
    const int entry = changedIndexLine(lines, renaming);
    if (entry == -2)
        return;
    if (entry < 0 || !lines[entry].mid(1).contains(u'{')) {
        attention(notFound(renaming));
        return;
    }
    const QString old = captionOfIndexLine(lines[entry]);
    QString caption = old;
    for (;;) {
        caption = vb::InputBox(QStringLiteral("Type SubString for Quick Search"), QString(), caption);
        if (caption.size() < 2)
            return;
        if (!takesRefused(old, caption, RefusedInCaption))
            break;
        attention(refusedCaptionMessage());
    }
    writeItemCommand({ItemCommand::Rename, chosenEntry(), {}, caption}, *read, renaming);
}

// An item command written into the library file as it is now: what another
// program changed since the command read the file (`asRead`) stays. Only a
// change to the command's own lines is said and asked about first (OK applies
// the command to them as they are now); an entry no longer in the file is
// said, and nothing is written.
void frmLib::writeItemCommand(const ItemCommand &command, const LibraryFileText &asRead, const QString &word)
{
    const auto now = libraryFile(*m_library);
    if (!now)
        return;
    if (now->text != asRead.text) {
        const std::optional<QStringList> is = ownLines(now->text, command);
        if (!is) {
            attention(notInFile(word, command.entry));
            return;
        }
        if (const std::optional<QStringList> was = ownLines(asRead.text, command);
            was != is && !changedOwnLinesAsked(command, was.value_or(QStringList()), *is))
            return;
    }
    writeLibrary(applied(now->text, command), *now);
}

// Writes a rewritten library over the file as it was read and reloads it in
// full, keeping the tree's folds; nothing to write, a failed write (already
// reported) or Cancel to the question about the file changed on disk leaves
// the tree as it is.
void frmLib::writeLibrary(const std::optional<QString> &text, const LibraryFileText &asRead)
{
    if (!text || !m_library->SaveLibrary(*text, asRead, WizardLibrary::LineEnds::Kept))
        return;
    reloadKeepingFolds();
}

} // namespace workshop
