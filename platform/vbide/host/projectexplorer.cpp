#include "projectexplorer.h"

#include "shownname.h"

#include "../projectfiles.h"
#include "../vbe.h"

#include <runtime/paths.h>

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vbide {
namespace {

// Explorer folders in the IDE's order.
struct Folder {
    const char *caption;
    std::initializer_list<ComponentType> types;
};
const Folder kFolders[] = {
    {"Forms", {ComponentType::VBForm, ComponentType::VBMDIForm}},
    {"Modules", {ComponentType::StdModule}},
    {"Class Modules", {ComponentType::ClassModule}},
    {"User Controls", {ComponentType::UserControl}},
    {"Property Pages", {ComponentType::PropPage}},
    {"User Documents", {ComponentType::DocObject}},
    {"Designers", {ComponentType::ActiveXDesigner, ComponentType::MSForm}},
    {"Related Documents", {ComponentType::RelatedDocument, ComponentType::ResFile}},
};

constexpr int kComponentRole = Qt::UserRole + 1;
constexpr int kMissingRole = Qt::UserRole + 2;
constexpr int kProjectRole = Qt::UserRole + 3;

bool inFolder(const Folder &folder, ComponentType type)
{
    return std::find(folder.types.begin(), folder.types.end(), type) != folder.types.end();
}

// The folder of a project-file line that names a component, by its key.
const Folder *folderOfKey(const QString &key)
{
    for (const Folder &folder : kFolders) {
        for (ComponentType type : folder.types) {
            if (projectFileKey(type).compare(key, Qt::CaseInsensitive) == 0)
                return &folder;
        }
    }
    return nullptr;
}

// An entry showing the text, cut when far too wide for any window (the tip says so).
QTreeWidgetItem *entryItem(const QString &text)
{
    auto *item = new QTreeWidgetItem({shownName(text)});
    if (isCutForShowing(text))
        item->setToolTip(0, QStringLiteral("An entry of %1 characters, shown cut.").arg(text.size()));
    return item;
}

QString componentText(VBComponent *c)
{
    const QString file = QFileInfo(c->fileName).fileName();
    return file.isEmpty() || file == c->Name() ? c->Name() : QStringLiteral("%1 (%2)").arg(c->Name(), file);
}

// A line naming a file that did not load: its entry, greyed, with the reason.
QTreeWidgetItem *missingItem(const VBProject &project, const ProjectLine &line, const QString &named)
{
    const QString path = namedFilePath(vb::folderPart(project.FileName()), named);
    const bool exists = QFileInfo::exists(path);
    const QString file = QFileInfo(QString(named).replace(u'\\', u'/')).fileName();
    QString name = QFileInfo(file).completeBaseName();
    if (const qsizetype semi = line.raw.text.indexOf(u';'); semi > 0 && !line.raw.text.contains(u'"'))
        name = line.raw.text.mid(line.key.size() + 1, semi - line.key.size() - 1).trimmed();
    const QString state = exists ? QStringLiteral("not loaded") : QStringLiteral("missing");
    auto *item = entryItem(QStringLiteral("%1 (%2) - %3").arg(name, file, state));
    const QString why = exists ? QStringLiteral("%1 did not load: the Immediate window says why.").arg(path)
                               : QStringLiteral("File not found: %1").arg(path);
    item->setToolTip(0, why);
    item->setData(0, kMissingRole, why);
    QFont font = item->font(0);
    font.setItalic(true);
    item->setFont(0, font);
    item->setForeground(0, QPalette().brush(QPalette::Disabled, QPalette::Text));
    return item;
}

} // namespace

ProjectExplorer::ProjectExplorer(VBE &vbe, QWidget *parent) : QWidget(parent), m_vbe(vbe), m_tree(new QTreeWidget(this))
{
    m_tree->setObjectName(QStringLiteral("ProjectExplorer"));
    m_tree->setHeaderHidden(true);
    // The column is as wide as its longest entry; a narrow pane scrolls instead of cutting.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);

    m_viewCode = new QAction(QStringLiteral("View &Code"), this);
    m_viewObject = new QAction(QStringLiteral("View &Object"), this);
    connect(m_viewCode, &QAction::triggered, this, [this] {
        if (VBComponent *c = currentComponent())
            Q_EMIT viewCodeRequested(c);
    });
    connect(m_viewObject, &QAction::triggered, this, [this] {
        if (VBComponent *c = currentComponent())
            Q_EMIT viewObjectRequested(c);
    });
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ExplorerButtons"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(m_viewCode);
    bar->addAction(m_viewObject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_tree);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        updateActions();
        if (VBComponent *c = currentComponent())
            m_vbe.setSelectedVBComponent(c);
    });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { activate(item); });
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) { showContextMenu(pos); });
    updateActions();
}

VBComponent *ProjectExplorer::currentComponent() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    return item ? static_cast<VBComponent *>(item->data(0, kComponentRole).value<void *>()) : nullptr;
}

void ProjectExplorer::updateActions()
{
    VBComponent *c = currentComponent();
    m_viewCode->setEnabled(c && c->CodeModule());
    m_viewObject->setEnabled(c && c->Designer());
}

void ProjectExplorer::showContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = m_tree->itemAt(pos);
    if (!item)
        return;
    m_tree->setCurrentItem(item);
    if (!currentComponent())
        return;
    QMenu menu(this);
    menu.addAction(m_viewCode);
    menu.addAction(m_viewObject);
    menu.exec(m_tree->viewport()->mapToGlobal(pos));
}

void ProjectExplorer::activate(QTreeWidgetItem *item)
{
    if (!item)
        return;
    if (const QString why = item->data(0, kMissingRole).toString(); !why.isEmpty())
        Q_EMIT missingActivated(why);
    else if (VBComponent *c = static_cast<VBComponent *>(item->data(0, kComponentRole).value<void *>()))
        Q_EMIT componentActivated(c);
}

void ProjectExplorer::rebuild()
{
    m_rebuildQueued = false;
    m_tree->clear();
    QList<QTreeWidgetItem *> projects;
    for (int i = 1; i <= m_vbe.VBProjects().Count(); ++i)
        projects << projectItem(m_vbe.VBProjects().Item(i));
    m_tree->addTopLevelItems(projects);
    m_tree->expandAll();
    markStartProject();
    updateActions();
    Q_EMIT listChanged();
}

void ProjectExplorer::markStartProject()
{
    const VBProjects &open = m_vbe.VBProjects();
    const VBProject *start = open.Count() > 1 ? open.StartProject() : nullptr;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_tree->topLevelItem(i);
        QFont font = item->font(0);
        font.setBold(start && item->data(0, kProjectRole).value<void *>() == start);
        item->setFont(0, font);
    }
}

void ProjectExplorer::appendProject(VBProject *project)
{
    const VBProjects &open = m_vbe.VBProjects();
    if (m_rebuildQueued || open.Count() != m_tree->topLevelItemCount() + 1 || open.Item(open.Count()) != project)
        return rebuild();
    QTreeWidgetItem *top = projectItem(project);
    m_tree->addTopLevelItem(top);
    expandWithChildren(top);
    markStartProject();
    Q_EMIT listChanged();
}

void ProjectExplorer::scheduleRebuild()
{
    if (std::exchange(m_rebuildQueued, true))
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildQueued)
            rebuild();
    });
}

void ProjectExplorer::expandWithChildren(QTreeWidgetItem *item)
{
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i)
        expandWithChildren(item->child(i));
}

QTreeWidgetItem *ProjectExplorer::projectItem(VBProject *p)
{
    QTreeWidgetItem *top = entryItem(QStringLiteral("%1 (%2)").arg(p->Name(), QFileInfo(p->FileName()).fileName()));
    top->setData(0, kProjectRole, QVariant::fromValue<void *>(p));
    disconnect(p, &VBProject::renamed, this, nullptr);
    connect(p, &VBProject::renamed, this, [this] { scheduleRebuild(); });
    for (const Folder &folder : kFolders) {
        QTreeWidgetItem *folderItem = nullptr;
        auto add = [&](QTreeWidgetItem *item) {
            if (!folderItem)
                folderItem = new QTreeWidgetItem(top, {QString::fromLatin1(folder.caption)});
            folderItem->addChild(item);
        };
        for (int j = 1; j <= p->VBComponents().Count(); ++j) {
            VBComponent *c = p->VBComponents().Item(j);
            if (!inFolder(folder, c->Type()))
                continue;
            QTreeWidgetItem *item = entryItem(componentText(c));
            item->setData(0, kComponentRole, QVariant::fromValue<void *>(c));
            add(item);
            disconnect(c, &VBComponent::renamed, this, nullptr);
            connect(c, &VBComponent::renamed, this, [this] { scheduleRebuild(); });
        }
        for (const ProjectLine &line : p->lines) {
            const QString named = line.component ? QString() : componentLinePath(line.key, line.raw.text);
            if (!named.isEmpty() && folderOfKey(line.key) == &folder)
                add(missingItem(*p, line, named));
        }
    }
    return top;
}

int ProjectExplorer::fittingWidth() const
{
    m_tree->resizeColumnToContents(0);
    const int scrollBar = m_tree->verticalScrollBar()->sizeHint().width();
    return m_tree->header()->sectionSize(0) + scrollBar + 2 * m_tree->frameWidth() + 4;
}

} // namespace vbide
