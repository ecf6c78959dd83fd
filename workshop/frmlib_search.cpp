// frmLib: the search box, the help text and the splitter under the upper pane.
#include <workshop/frmlib.h>

#include <workshop/libraryitems.h>
#include <workshop/wizardlibrary.h>

#include <runtime/app.h>
#include <runtime/prompts.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <runtime/strings.h>

namespace workshop {

namespace {

constexpr long HitListColor = 0xC0C0FF;
constexpr int SizeNS = 7;
constexpr double ShortPane = 1000;
constexpr double TallPane = 5700;
constexpr double Band = 90;

} // namespace

void frmLib::txtSearch_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 13)
        return;
    KeyAscii = 0;
    vb::ignoringErrors([this] {
        if (cmdTitle.Caption() == QLatin1String("Run"))
            searchEditorText();
        else
            searchLibrary();
    });
}

// Narrows the tree to the entries whose library text holds the word.
void frmLib::searchLibrary()
{
    const QString word = vb::UCase(txtSearch.Text().trimmed());
    if (word.size() < 2)
        return;
    QStringList hits;
    for (int line = 1; line <= ucTit.ListCount(); ++line) {
        const QString title = ucTit.List(line);
        const auto key = keyOfTitle(title);
        if (!key)
            continue;
        const auto body = findBody(m_library->txtCode(), key->key);
        if (body && vb::UCase(body->text).contains(word))
            hits << title;
    }
    if (hits.isEmpty()) {
        // The tree stays as it was; without a word it would pass for the hits.
        vb::MsgBox(QStringLiteral("No item holds \"") + txtSearch.Text().trimmed() + QStringLiteral("\"."),
                   vb::vbInformation);
        return;
    }
    ucTit.Clear();
    for (const QString &hit : hits)
        ucTit.AddTreeItem(hit, 34, false);
    ucTit.SetStrPos(1);
    QCoreApplication::processEvents();
}

void frmLib::searchEditorText()
{
    const QString word = txtSearch.Text();
    if (word.isEmpty() || txtEdit.Text().isEmpty())
        return;
    lstFind.Clear();
    for (const EditorHit &hit : searchEditor(txtEdit.Text(), word)) {
        lstFind.AddItem(hit.text);
        lstFind.setItemData(lstFind.NewIndex(), hit.lineStart);
    }
    lstFind.Move(txtEdit.Left(), txtEdit.Top(), txtEdit.Width(), txtEdit.Height() / 2);
    lstFind.setBackColor(HitListColor);
    if (lstFind.ListCount() > 0)
        lstFind.setListIndex(0);
    lstFind.setVisible(true);
    lstFind.ZOrder(0);
    lstFind.SetFocus();
}

void frmLib::chooseEditorHit()
{
    const int i = lstFind.ListIndex();
    if (i >= 0) {
        txtEdit.setSelStart(int(lstFind.ItemData(i)) - 1);
        txtEdit.setSelLength(1);
    }
    lstFind.setVisible(false);
    txtEdit.SetFocus();
}

void frmLib::lstFind_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        chooseEditorHit();
    } else if (KeyAscii == 27) {
        KeyAscii = 0;
        lstFind.setVisible(false);
        txtEdit.SetFocus();
    }
}

void frmLib::cmdHelp_Click()
{
    ShowHelpFile(QStringLiteral("ruzavar.txt"));
}

void frmLib::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode != 112 || cmdTitle.Caption() != QLatin1String("Run"))
        return;
    if (ActiveControl() != &txtEdit)
        return;
    KeyCode = 0;
    sHelpTopic = helpWordAt(txtEdit.Text(), txtEdit.SelStart());
    cmdHelp_Click();
}

void frmLib::ShowHelpFile(const QString &name)
{
    const QString topic = std::exchange(sHelpTopic, QString());
    vb::ignoringErrors([&] {
        const QString path = vb::App::Path() + QStringLiteral("WorkShop/") + name;
        if (!QFileInfo::exists(path))
            vb::writeFileAtomic(path, {});
        const QString text = helpText(vb::readTextFile(path));
        ucCode.noColor = true;
        ucCode.setText(text);
        shrinkEditor();
        if (!topic.isEmpty())
            if (const int line = topicLine(text, topic))
                ucCode.SetStrPos(line);
        ucCode.setVisible(true);
    });
}

// The splitter: a band under the upper pane (the tree, or the editor in edit
// mode) that makes the pane short when dragged up and tall when dragged down.
void frmLib::Form_MouseMove(int Button, int Shift, double X, double Y)
{
    (void)Shift;
    const bool editing = cmdTitle.Caption() == QLatin1String("Run");
    forms::Control &pane = editing ? static_cast<forms::Control &>(txtEdit) : static_cast<forms::Control &>(ucTit);
    const double bottom = pane.Top() + pane.Height();
    const bool overPane = X > pane.Left() && X < pane.Left() + pane.Width();
    const bool inBand = overPane && Y > bottom && Y < bottom + Band;
    if (Button == 1 && (MousePointer() == SizeNS || m_dragStart > 0)) {
        dragStep(pane, Y, editing);
        return;
    }
    m_dragStart = 0;
    QCoreApplication::processEvents();
    if (inBand) {
        setMousePointer(SizeNS);
        if (Button == 1)
            dragStep(pane, Y, editing);
    } else if (!(overPane && !editing)) {
        setMousePointer(0);
    }
}

void frmLib::dragStep(forms::Control &pane, double Y, bool editing)
{
    if (m_dragStart == 0) {
        m_dragStart = Y;
        return;
    }
    const double delta = Y - m_dragStart;
    const double height = delta < 0 ? ShortPane : delta > 0 ? TallPane : pane.Height();
    if (height == pane.Height())
        return;
    pane.setHeight(height);
    const double split = ucTit.Top() + (editing ? txtEdit.Height() : ucTit.Height());
    ucCode.Move(ucCode.Left(), split + 100, ucCode.Width(), ScaleHeight() - split - 550);
    m_dragStart = 0;
    QCoreApplication::processEvents();
}

} // namespace workshop
