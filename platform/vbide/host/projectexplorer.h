#pragma once
// The project explorer: the open projects with their components in the IDE's folders,
// and the files a project names that did not load, marked as missing (or not loaded).
// View Code and View Object act on the chosen component, from the buttons above the tree
// and from its context menu; entries are never cut short (the tree scrolls sideways), but
// for names far wider than any window.
#include <QWidget>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace vbide {

class VBComponent;
class VBE;
class VBProject;

class ProjectExplorer : public QWidget {
    Q_OBJECT
public:
    explicit ProjectExplorer(VBE &vbe, QWidget *parent = nullptr);
    QTreeWidget *tree() const { return m_tree; }
    // Lists the open projects again.
    void rebuild();
    // Lists the project just added after the others (all of them again when the list
    // does not match the open projects).
    void appendProject(vbide::VBProject *project);
    // Lists the open projects again once the events waiting now are handled: many changes
    // at once cost one rebuild.
    void scheduleRebuild();
    // Shows the startup project's entry in bold when more than one project is open.
    void markStartProject();
    // The component of the current entry; nullptr for a project, a folder or a missing file.
    VBComponent *currentComponent() const;
    // The width that shows every entry whole.
    int fittingWidth() const;

Q_SIGNALS:
    void viewCodeRequested(vbide::VBComponent *component);
    void viewObjectRequested(vbide::VBComponent *component);
    // A double click or Enter on a component.
    void componentActivated(vbide::VBComponent *component);
    // The same on a file that did not load: the reason, in words.
    void missingActivated(const QString &why);
    // The entries changed (the width that shows them whole may have too).
    void listChanged();

private:
    QTreeWidgetItem *projectItem(VBProject *project);
    void expandWithChildren(QTreeWidgetItem *item);
    void updateActions();
    void showContextMenu(const QPoint &pos);
    void activate(QTreeWidgetItem *item);

    VBE &m_vbe;
    QTreeWidget *m_tree;
    QAction *m_viewCode;
    QAction *m_viewObject;
    bool m_rebuildQueued = false;
};

} // namespace vbide
