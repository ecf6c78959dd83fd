// Wizard starts: the Start button and its favourite templates, and the code
// view's wizard pop-up list.
#include "frmaddin.h"

#include <navigator/toolbarbuttons.h>
#include <navigator/wizardentry.h>

#include <addin/sharedstate.h>
#include <runtime/app.h>
#include <runtime/filesystem.h>
#include <runtime/paths.h>
#include <runtime/prompts.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>
#include <runtime/strings.h>

#include <QSet>

namespace navigator {

namespace {

const QString FavouritesFile = QStringLiteral("FavrList.txt");

// The folder part of a project path, separator included; "" when it has none.
QString folderOf(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

} // namespace

void frmAddIn::RefreshTemplateMenu()
{
    forms::ButtonMenusCollection &menu = tlbr.Buttons()(StartButton).ButtonMenus();
    menu.Clear();
    LoadTemplateMenu(vb::joinPath(vb::App::Path(), FavouritesFile));
    try {
        const QString folder = VBInstance && VBInstance->ActiveVBProject()
                                   ? folderOf(VBInstance->activeProject().FileName())
                                   : QString();
        if (!folder.isEmpty())
            LoadTemplateMenu(folder + FavouritesFile);
    } catch (const std::exception &) {
    }
}

// A line already listed (the same file read twice, or a repeat) is skipped.
void frmAddIn::LoadTemplateMenu(const QString &path)
{
    QStringList lines;
    try {
        if (!vb::fileExists(path))
            return;
        lines = vb::readLines(path);
    } catch (const std::exception &) {
        return;
    }
    forms::ButtonMenusCollection &menu = tlbr.Buttons()(StartButton).ButtonMenus();
    QSet<QString> listed;
    listed.reserve(menu.Count() + lines.size());
    for (int i = 1; i <= menu.Count(); ++i)
        listed.insert(menu(i).Key());
    for (const QString &line : lines) {
        if (!qualifiesForStartMenu(line) || listed.contains(line))
            continue;
        listed.insert(line);
        menu.Add(-1, line, wizardEntryCaption(line));
    }
}

void frmAddIn::RunWizardEntry(const QString &entry)
{
    try {
        if (handOffs.workshopOpen()) {
            vb::MsgBox(QStringLiteral("Close Ruzuzi Didaze Workshop window and then run script"), vb::vbExclamation);
            return;
        }
        WizardCall call;
        if (entry.size() < 2) {
            const QString choice = handOffs.chooseWizard();
            if (choice.size() < 2)
                return;
            call = wizardCallFromChoice(choice);
        } else {
            call = wizardCallFromEntry(entry);
        }
        if (call.key.isEmpty())
            return;
        addin::sWizardParams = call.params;
        const QString result = handOffs.executeWizard(call.key, VBInstance);
        // The chooser's Edit applies to one run only.
        addin::bEditScript = false;
        takeWizardResult(result);
    } catch (const std::exception &) {
        addin::bEditScript = false;
    }
}

void frmAddIn::takeWizardResult(const QString &result)
{
    if (result.size() <= 5)
        return;
    if (vb::UCase(result.left(5)) == u"MENU{") {
        sCopyRecord = result;
        setButtonsEnabled({PasteButton}, true);
        return;
    }
    Hide();
    focusIde();
}

void frmAddIn::txtCode_DBSearch(const QString &wrd)
{
    QString choice;
    try {
        choice = handOffs.chooseWizardPopUp(wrd);
    } catch (const std::exception &) {
        return;
    }
    if (choice.size() > 2)
        RunWizardEntry(choice + QChar(3) + wrd);
}

} // namespace navigator
