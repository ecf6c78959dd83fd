#pragma once
// The host window's parts, shared by its files: idewindow.cpp (docks, menus, windows),
// idewindow_bars.cpp (command bars, Add-In Manager), idewindow_files.cpp (open, save).
#include "idewindow.h"

#include "../addin.h"
#include "../vbe.h"

#include <QStringList>
#include <map>

class QAction;
class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QWidget;

namespace vbide {

class ProjectExplorer;
class VBControl;

struct IdeWindow::Impl {
    IdeWindow *q;
    VBE &vbe;
    AddInHost &addIns;
    ProjectExplorer *explorer = nullptr;
    QDockWidget *explorerDock = nullptr;
    QDockWidget *immediateDock = nullptr;
    QMdiArea *mdi = nullptr;
    QPlainTextEdit *immediate = nullptr;
    QToolBar *standard = nullptr;
    QMenu *addInsMenu = nullptr;
    QMenu *windowMenu = nullptr;
    QAction *startAction = nullptr;
    QAction *endAction = nullptr;
    std::map<Window *, QMdiSubWindow *> subWindows;
    bool syncing = false;
    bool rebuildQueued = false;
    bool explorerFitQueued = false;
    QStringList openProblems; // the load messages of the last open

    Impl(IdeWindow *window, VBE &v, AddInHost &a) : q(window), vbe(v), addIns(a) {}

    // idewindow.cpp
    void buildMenus();
    void buildViewMenu();
    void buildDocks();
    void rebuildExplorer();
    void fitExplorer();
    // Fits the explorer once the events waiting now are handled (many changes, one fit).
    void queueExplorerFit();
    void openWindow(Window *window);
    void showWindowTitle(Window *window, QMdiSubWindow *sub);
    void showWindowTitles();
    void fitIntoWorkspace(QMdiSubWindow *sub);
    QWidget *windowContent(Window *window);
    QWidget *designerContent(VBComponent *component);
    void windowClosed(Window *window);
    void fillWindowMenu();
    void updateTitle();
    void showPane(QDockWidget *dock, QWidget *focus);
    // The component View Code / View Object act on: the explorer's when it has the focus,
    // else the active code or designer window's, else the explorer's.
    VBComponent *viewTarget() const;
    void viewCode(VBComponent *component);
    void viewObject(VBComponent *component);
    void showHandler(VBComponent *component, const VBControl *control);
    void showSelection(VBComponent *component);
    void status(const QString &text);

    // idewindow_bars.cpp
    void queueBarRebuild();
    void rebuildBars();
    void addBarControls(QWidget *target, CommandBarControls &controls, bool toolbar);
    void watchControls(CommandBarControls &controls);
    void showAddInManager();

    // idewindow_files.cpp
    void openFromDialog();
    QString openDialogFolder() const;
    // Prints a load's messages and keeps them as the reasons of the last open.
    void keepLoadMessages(const QList<LoadMessage> &messages);
    void tellUnreadableFiles(const QString &path);
    void tellMissingFiles(const QString &path);
    // Says once, in a message, what the open found of saves cut off and what it did.
    void tellSettledSaves(const QList<LoadMessage> &settled);
    // Whether the file opens, tried on its own; its load messages are kept and printed.
    bool opens(const QString &path);
    // Closes what is open and opens the file (known to open).
    bool replaceProjects(const QString &path);
    bool anythingUnsaved() const;
    bool mayCloseProjects();
    // Asked before a project is removed (a wizard's REMOVE): its unsaved files are saved,
    // let go, or (Cancel) the project stays.
    bool mayRemoveProject(VBProject &project);
    // Saves the projects as File > Save does; false when nothing was saved.
    // withGroup: the group file too, when a removal changed it (File > Save).
    bool saveAsked(const std::vector<VBProject *> &projects, bool withGroup = false);
    bool saveGroupAsked(QStringList &written);
    bool userAcceptsLostCharacters();
    void markEditorsSaved();
};

} // namespace vbide
