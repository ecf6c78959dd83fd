// frmLib in browse mode: the title tree and the code view under it.
#include <workshop/frmlib.h>

#include <workshop/libraryitems.h>
#include <workshop/wizardlibrary.h>

#include <runtime/filesystem.h>
#include <runtime/prompts.h>
#include <runtime/textcodec.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QFileInfo>

namespace workshop {

namespace {

// A file's whole text; a missing file is created empty, as opening it for
// appending does.
QString openOrCreate(const QString &path)
{
    vb::checkFileName(path);
    if (!QFileInfo::exists(path))
        vb::writeFileAtomic(path, {});
    return vb::readTextFile(path);
}

} // namespace

void frmLib::ucTit_DblClick()
{
    vb::ignoringErrors([this] {
        const int line = ucTit.ListIndex();
        if (line < 1)
            return;
        const QString text = ucTit.List(line);
        if (line == 1 && !text.contains(u'{')) {
            if (showPaletteViewer)
                showPaletteViewer();
            return;
        }
        if (const auto key = keyOfTitle(text))
            showItem(key->key, key->executable);
    });
}

void frmLib::showItem(const QString &key, bool executable)
{
    reloadIfChangedOnDisk();
    const auto found = findBody(m_library->txtCode(), key);
    if (!found)
        return;
    const int skip = findLineLength(found->text);
    QString body = found->text.mid(skip);
    if (executable && runsAsScript(body)
        && vb::MsgBox(QStringLiteral("Execute template dialog"), vb::vbYesNo) == vb::vbYes) {
        // The script runs with its lines as the file holds them, as Execute runs it.
        const auto source = m_library->sourceOf(found->start + skip, found->length - skip);
        runScript(source ? source->text : body);
        return;
    }
    ucCode.Clear();
    if (const auto file = fileOfBody(body)) {
        const QString path = m_library->ResolvePath(*file);
        body = openOrCreate(path);
        sFilePath = path;
    }
    ucCode.setText(body);
    ucCode.SetFocus();
}

void frmLib::ucCode_DblClick()
{
    vb::ignoringErrors([this] {
        const int line = ucCode.ListIndex();
        if (cmdView.Visible()) {
            const QString text = txtEdit.Text();
            const int start = lineStart(text, line);
            if (start < 0)
                return;
            txtEdit.setSelStart(start);
            txtEdit.setSelLength(1);
            txtEdit.SetFocus();
            return;
        }
        const QString target = linkTarget(ucCode.List(line));
        if (!target.isEmpty() && openLink)
            openLink(target);
    });
}

} // namespace workshop
