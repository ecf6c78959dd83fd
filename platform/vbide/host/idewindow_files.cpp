// The host window's File commands: opening a project or group (asking about unsaved
// changes only once the file is known to open), and saving (after a look at what the
// files' code page cannot hold, and a question before writing over files changed on
// disk), with what was written on the status bar.
#include "idewindow_p.h"

#include "codeeditor.h"
#include "savecheck.h"
#include "savewait.h"

#include "../loadproblems.h"
#include "../projectfiles.h"
#include "../projectnames.h"

#include <runtime/paths.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

namespace vbide {

QString IdeWindow::Impl::openDialogFolder() const
{
    const QString group = vbe.VBProjects().groupFileName;
    if (!group.isEmpty())
        return vb::folderPart(group);
    const VBProject *p = vbe.ActiveVBProject();
    return p && !p->FileName().isEmpty() ? vb::folderPart(p->FileName()) : QString();
}

void IdeWindow::Impl::openFromDialog()
{
    QFileDialog dialog(q, QStringLiteral("Open Project"), openDialogFolder(),
                       QStringLiteral("Projects (*.vbp *.vbg);;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The detail columns (size, type, date) as wide as what they show.
    if (auto *files = dialog.findChild<QTreeView *>()) {
        for (int column = 1; column < files->header()->count(); ++column)
            files->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    const int room = q->screen() ? q->screen()->availableGeometry().width() : 800;
    dialog.resize(std::min(std::max(dialog.sizeHint().width(), 820), room), dialog.sizeHint().height());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        q->openProjectAsked(dialog.selectedFiles().constFirst());
}

void IdeWindow::Impl::keepLoadMessages(const QList<LoadMessage> &messages)
{
    openProblems.clear();
    for (const LoadMessage &m : messages) {
        q->printImmediate(m.toString());
        openProblems << m.toString();
    }
}

bool IdeWindow::Impl::opens(const QString &path)
{
    // A save cut off while a file was set aside may have left none at its name: the
    // open puts it back first.
    if (!cutOffSaves(path).isEmpty())
        return true;
    VBE trial;
    const bool loaded = loadProjectOrGroup(trial, path);
    if (!loaded)
        keepLoadMessages(trial.loadMessages);
    return loaded;
}

bool IdeWindow::Impl::replaceProjects(const QString &path)
{
    mdi->closeAllSubWindows();
    vbe.closeAll();
    // The messages of the projects that were open go with them.
    immediate->clear();
    // A save of these files that a kill cut off is finished or undone before they are read.
    const QList<LoadMessage> found = finishCutOffSaves(path);
    const bool loaded = loadProjectOrGroup(vbe, path);
    const QList<LoadMessage> settled = notSaidAgain(found, vbe.loadMessages);
    keepLoadMessages(settled + vbe.loadMessages);
    rebuildExplorer();
    updateTitle();
    status(loaded ? QStringLiteral("Opened %1.").arg(QFileInfo(path).fileName()) : QString());
    Q_EMIT vbe.projectsChanged();
    if (!settled.isEmpty())
        tellSettledSaves(settled);
    if (loaded) {
        tellUnreadableFiles(path);
        tellMissingFiles(path);
    }
    return loaded;
}

// Files the projects name that are there but cannot be read are named in a box: their
// components are missing, and what works on them would fail later with no word of why.
void IdeWindow::Impl::tellUnreadableFiles(const QString &path)
{
    QStringList texts;
    for (const LoadMessage &m : vbe.loadMessages) {
        if (namesUnreadableFile(m))
            texts << m.toString();
    }
    if (texts.isEmpty())
        return;
    status(QStringLiteral("Opened %1; a file it names cannot be read (see the Immediate window).")
               .arg(QFileInfo(path).fileName()));
    vb::MsgBox(texts.join(u'\n') + QStringLiteral("\n\nThese files were not loaded; they are left as they are."),
               vb::vbExclamation);
}

// Files the projects name that are not there are named in a box too, each with the line
// that names it: that line stays in its project (or group) file, so the file can be put back.
void IdeWindow::Impl::tellMissingFiles(const QString &path)
{
    constexpr qsizetype kShown = 10;
    QStringList missing;
    bool inGroup = false;
    for (const LoadMessage &m : vbe.loadMessages) {
        if (const QString named = missingFileNamed(m); !named.isEmpty()) {
            missing << QStringLiteral("%1 (line %2 of %3)").arg(named).arg(m.line).arg(QFileInfo(m.file).fileName());
            inGroup = inGroup || m.file.endsWith(QLatin1String(".vbg"), Qt::CaseInsensitive);
        }
    }
    if (missing.isEmpty())
        return;
    const qsizetype count = missing.size();
    if (count > kShown) {
        missing.resize(kShown);
        missing << QStringLiteral("... and %1 more (see the Immediate window)").arg(count - kShown);
    }
    const bool one = count == 1;
    status(QStringLiteral("Opened %1; %2 it names %3 not there (see the Immediate window).")
               .arg(QFileInfo(path).fileName(), one ? QStringLiteral("a file") : QStringLiteral("%1 files").arg(count),
                    one ? QStringLiteral("is") : QStringLiteral("are")));
    vb::MsgBox(QStringLiteral("%1 named but not there:\n\n%2\n\n%3 not loaded. The line that names %4 is kept in the "
                              "%5, and a save leaves it there: put the file back and open the project again.")
                   .arg(one ? QStringLiteral("This file is") : QStringLiteral("These files are"), missing.join(u'\n'),
                        one ? QStringLiteral("It was") : QStringLiteral("They were"),
                        one ? QStringLiteral("it") : QStringLiteral("each"),
                        inGroup ? QStringLiteral("project or group file") : QStringLiteral("project file")),
               vb::vbExclamation);
}

void IdeWindow::Impl::tellSettledSaves(const QList<LoadMessage> &settled)
{
    QStringList texts;
    for (const LoadMessage &m : settled)
        texts << m.toString();
    status(QStringLiteral("Opened %1; what a save cut off earlier left was put right (see the Immediate window).")
               .arg(QFileInfo(settled.first().file).fileName()));
    vb::MsgBox(texts.join(QStringLiteral("\n\n")), vb::vbExclamation);
}

bool IdeWindow::Impl::anythingUnsaved() const
{
    if (vbe.VBProjects().group.changed())
        return true;
    for (int i = 1; i <= vbe.VBProjects().Count(); ++i) {
        VBProject *project = vbe.VBProjects().Item(i);
        if (project->isDirty())
            return true;
        for (int j = 1; j <= project->VBComponents().Count(); ++j) {
            if (project->VBComponents().Item(j)->isDirty())
                return true;
        }
    }
    return false;
}

// Whether the open projects may go: nothing is unsaved, or the user saved it or let it go.
bool IdeWindow::Impl::mayCloseProjects()
{
    if (!anythingUnsaved())
        return true;
    const int answer = vb::MsgBox(saveChangesQuestion(vbe), vb::vbYesNoCancel | vb::vbExclamation);
    return answer == vb::vbNo || (answer == vb::vbYes && q->saveAll());
}

bool IdeWindow::Impl::userAcceptsLostCharacters()
{
    const std::vector<UnstorableLine> lines = unstorableLines(vbe);
    return saveAnywayAnswered(lines);
}

void IdeWindow::Impl::markEditorsSaved()
{
    for (QMdiSubWindow *sub : mdi->subWindowList()) {
        auto *editor = qobject_cast<CodeEditor *>(sub->widget());
        const VBComponent *c = editor ? editor->pane()->CodeModule()->Parent() : nullptr;
        if (editor && !(c && c->isDirty()))
            editor->markSaved();
    }
}

bool IdeWindow::openProjectAsked(const QString &path)
{
    auto refuse = [this, &path] {
        sayNotOpened(path);
        return false;
    };
    // A file that does not open leaves everything as it is, without a question first.
    if (d->vbe.VBProjects().Count() > 0 && !d->opens(path))
        return refuse();
    if (!d->mayCloseProjects())
        return false;
    if (!d->replaceProjects(path))
        return refuse();
    showStartWindows();
    return true;
}

void IdeWindow::sayNotOpened(const QString &path)
{
    // The load messages name the file themselves.
    const QStringList &why = d->openProblems;
    vb::MsgBox(why.isEmpty() ? QStringLiteral("Cannot open %1").arg(QDir::toNativeSeparators(path)) : why.join(u'\n'),
               vb::vbCritical);
}

bool IdeWindow::openProject(const QString &path)
{
    // Tried on its own first, so that a file that does not open costs nothing.
    if (d->vbe.VBProjects().Count() > 0 && !d->opens(path))
        return false;
    return d->replaceProjects(path);
}

bool IdeWindow::saveAll()
{
    std::vector<VBProject *> projects;
    for (int i = 1; i <= d->vbe.VBProjects().Count(); ++i)
        projects.push_back(d->vbe.VBProjects().Item(i));
    return d->saveAsked(projects, true);
}

namespace {

bool overwriteAnswered(const QStringList &files)
{
    return vb::MsgBoxWithCaptions(changedOnDiskQuestion(files), vb::vbOKCancel | vb::vbExclamation | vb::vbDefaultButton2,
                                  {QStringLiteral("&Overwrite"), QStringLiteral("Cancel")})
           == vb::vbOK;
}

} // namespace

bool IdeWindow::Impl::saveAsked(const std::vector<VBProject *> &projects, bool withGroup)
{
    if (unreadableRefused(unreadableLines(projects))) {
        status(QStringLiteral("Not saved: a line holds NUL (Chr(0))."));
        return false;
    }
    if (!saveAnywayAnswered(unstorableLines(projects))) {
        status(QStringLiteral("Not saved."));
        return false;
    }
    const bool group = withGroup && vbe.VBProjects().group.changed();
    if (const QString changed = group ? groupChangedOnDisk(vbe.VBProjects()) : QString();
        !changed.isEmpty() && !overwriteAnswered({changed})) {
        status(QStringLiteral("Not saved."));
        return false;
    }
    SaveOptions options;
    options.overwriteChanged = overwriteAnswered;
    SaveResult saved;
    // Another program's save of these files is waited for until it ends, or Cancel.
    SaveWait wait(q, [this](const QString &text) { status(text); });
    try {
        saved = saveProjects(projects, options);
    } catch (const vb::VbError &e) {
        if (wait.cancelled()) {
            status(QStringLiteral("Not saved: another program was saving %1.").arg(QDir::toNativeSeparators(wait.file())));
            return false;
        }
        status(e.description());
        vb::MsgBox(e.description(), vb::vbCritical);
        return false;
    }
    if (saved.cancelled) {
        status(QStringLiteral("Not saved."));
        return false;
    }
    // A file name that two projects hold names its project too.
    QStringList written = distinctFileNames(vbe.VBProjects(), saved.written);
    markEditorsSaved();
    if (group && !saveGroupAsked(written))
        return false;
    if (!saved.afterwards.isEmpty()) {
        const QString text = QStringLiteral("Saved %1, but %2.")
                                 .arg(written.join(QLatin1String(", ")), saved.afterwards.join(QLatin1String("; ")));
        status(text);
        vb::MsgBox(text, vb::vbExclamation);
        return true;
    }
    status(written.isEmpty() ? QStringLiteral("Nothing to save: no file has changed since it was saved.")
                             : QStringLiteral("Saved %1.").arg(written.join(QLatin1String(", "))));
    return true;
}

// The group file after its projects' files (named in written); false, with a message,
// when it could not be written.
bool IdeWindow::Impl::saveGroupAsked(QStringList &written)
{
    try {
        written << QFileInfo(saveGroupFile(vbe.VBProjects())).fileName();
        return true;
    } catch (const vb::VbError &e) {
        const QString text = (written.isEmpty() ? QStringLiteral("The group file was not saved: ")
                                                : QStringLiteral("Saved %1; the group file was not saved: ")
                                                      .arg(written.join(QLatin1String(", "))))
            + e.description();
        status(text);
        vb::MsgBox(text, vb::vbCritical);
        return false;
    }
}

// As closing it: the project's unsaved files are asked about; a save that fails or is
// cancelled keeps the project.
bool IdeWindow::Impl::mayRemoveProject(VBProject &project)
{
    const QStringList files = unsavedFiles(project);
    if (files.isEmpty())
        return true;
    const int answer = vb::MsgBox(removalQuestion(project, files), vb::vbYesNoCancel | vb::vbExclamation);
    if (answer == vb::vbNo)
        return true;
    return answer == vb::vbYes && saveAsked({&project});
}

} // namespace vbide
