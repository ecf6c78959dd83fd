#include <workshop/frmdbsearch.h>

#include <workshop/wizardchooser.h>

#include <runtime/app.h>
#include <runtime/paths.h>
#include <runtime/prompts.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QFileInfo>

namespace workshop {

frmDBSearch::frmDBSearch() : Form(QStringLiteral("frmDBSearch")) {}

void frmDBSearch::build()
{
    setCaption(QStringLiteral("Wizards"));
    setBorderStyle(3);
    setStartUpPosition(2);
    Move(0, 0, 5040 + 120, 4320 + 405);
    lstMenu.Move(120, 120, 4800, 3510);
    cmdOk.Move(2190, 3780, 1215, 375);
    cmdOk.setCaption(QStringLiteral("OK"));
    cmdOk.setDefault(true);
    cmdCancel.Move(3705, 3780, 1215, 375);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    cmdCancel.setCancel(true);
    lstMenu.onClick = [this] { cmdOk.setEnabled(lstMenu.ListIndex() >= 0); };
    lstMenu.onDblClick = [this] {
        if (cmdOk.Enabled())
            cmdOk.onClick();
    };
    cmdOk.onClick = [this] {
        m_ok = 1;
        Hide();
    };
    cmdCancel.onClick = [this] {
        m_ok = 0;
        Hide();
    };
}

void frmDBSearch::loadList()
{
    lstMenu.Clear();
    const QString path = vb::App::Path() + QStringLiteral("PopUpLst.txt");
    const QString found = vb::resolvePath(path);
    if (!QFileInfo(found).isFile())
        return;
    for (const QString &line : vb::readLines(found)) {
        const QString entry = popUpEntry(line);
        if (!entry.isEmpty())
            lstMenu.AddItem(entry);
    }
    if (lstMenu.ListCount() > 0)
        lstMenu.setListIndex(0);
}

QString frmDBSearch::Display(const QString &sWrd)
{
    (void)sWrd;
    m_ok = 0;
    try {
        Load();
        cmdOk.setEnabled(false);
        loadList();
        if (lstMenu.ListCount() == 0) {
            vb::MsgBox(vb::App::Path() + QStringLiteral("PopupLst.txt\r\nfile doesn't have the list of Wizards."));
            return {};
        }
        Show(forms::vbModal);
        return m_ok > 0 && lstMenu.ListIndex() >= 0 ? lstMenu.List(lstMenu.ListIndex()) : QString();
    } catch (const std::exception &e) {
        vb::MsgBox(vb::errorDescription(e));
        return {};
    }
}

} // namespace workshop
