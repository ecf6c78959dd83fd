// frmResult as the wizard chooser.
#include "frmresult.h"

#include "libraryfile.h"
#include "wizardchooser.h"
#include "wizardlibrary.h"

#include <runtime/app.h>
#include <runtime/filesystem.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace workshop {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString firstLineOf(const QString &path)
{
    try {
        const QStringList lines = vb::readLines(path);
        return lines.isEmpty() ? QString() : lines.first();
    } catch (const std::exception &) {
        return {}; // an unreadable file is passed over
    }
}

QList<WizardFile> wizardFiles(const QString &folder)
{
    QList<WizardFile> files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const QString path = dir.filePath(name);
        files.append({path, firstLineOf(path)});
        QCoreApplication::processEvents();
    }
    return files;
}

} // namespace

bool frmResult::StartTemplate(const QString &strLbl, const QString &strCap, forms::Form *frm)
{
    (void)frm; // the chooser is application-modal
    bResultOK = false;
    sItems.clear();
    m_items.clear();
    lblRes.setCaption(strLbl);
    setCaption(strCap);
    lstRun.noColor = true;
    layOutChooser();
    fillChooser();
    m_chooser = true;
    Show(forms::vbModal);
    return bResultOK;
}

void frmResult::layOutChooser()
{
    lstRun.HScroll(false);
    lstTempl.HScroll(false);
    setWidth(Width() + 1600);
    setHeight(Height() + 3000);
    const double h = Height();
    CancelButton.Move(7000, h - 820);
    OKButton.Move(5500, h - 820);
    cmdEdit.Move(8500, h - 820);
    cmdEdit.setVisible(true);
    txtRes.setWidth(txtRes.Width() + 1600);
    txtRes.setHeight(txtRes.Height() + 3000);
    txtRes.setVisible(false);
    const double l = txtRes.Left(), t = txtRes.Top(), w = txtRes.Width(), hh = txtRes.Height();
    lstRun.Move(l, t, w / 2.15, hh + 570);
    const double x = l + w / 2.15 + 60;
    lstTempl.Move(x, t, w - x + 100, hh);
    lstTempl.noColor = true;
    // Tab goes from the categories to the wizards, then to the buttons.
    const std::pair<forms::Control *, int> order[] = {{&lstRun, 0}, {&lstTempl, 1}, {&OKButton, 2},
                                                      {&CancelButton, 3}, {&cmdEdit, 4}};
    for (const auto &[control, index] : order)
        control->setTabIndex(index);
    // Plain text: an apostrophe in a title starts no comment, so the
    // picture in front of the line is drawn.
    lstRun.sGrid(QStringLiteral("TEXT"));
    lstTempl.sGrid(QStringLiteral("TEXT"));
    m_layout = Layout::Chooser;
    placeControls();
}

void frmResult::fillChooser()
{
    const QString appPath = vb::App::Path();
    const QString icons = appPath + QStringLiteral("WorkShop/Icons/");
    const auto addTo = [](controls::ucListBox &list) {
        return [&list](const QString &path) { return QFileInfo(path).isFile() ? list.AddIcon(path) : 0; };
    };
    const int allPicture = addTo(lstRun)(icons + QStringLiteral("AllComp.bmp"));
    lstRun.Clear();
    const QString all = QStringLiteral("   < All Items >");
    lstRun.AddItem(allPicture > 0 ? QChar(4) + QString::number(allPicture) + QChar(4) + all : all);
    // A missing or unreadable library (a link out of the add-in's folder
    // included) is an empty index: the wizard files are still listed.
    const QStringList library = WizardLibrary(appPath).readLibraryLines();
    const ChooserLists lists = buildChooserLists(library, wizardFiles(appPath + QStringLiteral("WorkShop/Wizards")),
                                                 icons, addTo(lstRun), addTo(lstTempl));
    for (const QString &c : lists.categories)
        lstRun.AddItem(c);
    lstTempl.Clear();
    for (const QString &item : lists.items) {
        lstTempl.AddItem(item);
        sItems += item + CrLf;
    }
    m_items = lists.items;
    lstRun.setVisible(true);
    lstTempl.setVisible(true);
    lstRun.SetStrPos(1);
    if (lstTempl.ListCount() > 0)
        lstTempl.SetStrPos(1);
}

void frmResult::lstRun_Click()
{
    if (!m_chooser || sItems.size() <= 1)
        return;
    lstTempl.Clear();
    const int line = lstRun.ListIndex();
    const QStringList shown = line <= 1 ? m_items : itemsOfCategory(m_items, lstRun.List(line));
    for (const QString &item : shown)
        lstTempl.AddItem(item);
}

} // namespace workshop
