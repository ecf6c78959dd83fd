#include "idewindow.h"

#include "codeeditor.h"
#include "designerview.h"

#include "../addin.h"
#include "../projectfiles.h"

#include <runtime/prompts.h>
#include <runtime/vberror.h>

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>
#include <runtime/flagguard.h>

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

using vb::FlagGuard;

} // namespace

struct IdeWindow::Impl {
    IdeWindow *q;
    VBE &vbe;
    AddInHost &addIns;
    QTreeWidget *explorer = nullptr;
    QMdiArea *mdi = nullptr;
    QPlainTextEdit *immediate = nullptr;
    QToolBar *standard = nullptr;
    QMenu *addInsMenu = nullptr;
    QAction *startAction = nullptr;
    QAction *endAction = nullptr;
    std::map<Window *, QMdiSubWindow *> subWindows;
    bool syncing = false;
    bool rebuildQueued = false;

    Impl(IdeWindow *window, VBE &v, AddInHost &a) : q(window), vbe(v), addIns(a) {}

    void buildMenus();
    void buildDocks();
    void queueBarRebuild();
    void rebuildBars();
    void addBarControls(QWidget *target, CommandBarControls &controls, bool toolbar);
    void watchControls(CommandBarControls &controls);
    void rebuildExplorer();
    void openWindow(Window *window);
    void fitIntoWorkspace(QMdiSubWindow *sub);
    QWidget *windowContent(Window *window);
    void windowClosed(Window *window);
    void updateTitle();
    void showAddInManager();
    void openFromDialog();
    void activateItem(QTreeWidgetItem *item);
    bool anythingUnsaved() const;
    bool mayCloseProjects();
    QStringList openProblems; // the load messages of the last open
};

IdeWindow::IdeWindow(VBE &vbe, AddInHost &addIns, QWidget *parent)
    : QMainWindow(parent), d(std::make_unique<Impl>(this, vbe, addIns))
{
    resize(1100, 760);
    d->mdi = new QMdiArea(this);
    setCentralWidget(d->mdi);
    d->buildDocks();
    d->buildMenus();
    d->standard = addToolBar(QStringLiteral("Standard"));
    d->standard->setObjectName(QStringLiteral("Standard"));
    d->rebuildBars();
    for (const char *bar : {"Menu Bar", "Standard", "Add-Ins"})
        d->watchControls(vbe.CommandBars()(QString::fromLatin1(bar))->Controls());

    connect(&vbe, &VBE::activeWindowChanged, this, [this](Window *w) {
        if (w && (w->Type() == WindowType::CodeWindow || w->Type() == WindowType::Designer))
            d->openWindow(w);
    });
    connect(&vbe, &VBE::runModeChanged, this, [this] { d->updateTitle(); });
    connect(&vbe.VBProjects(), &VBProjects::itemAdded, this, [this](VBProject *p) {
        connect(&p->VBComponents(), &VBComponents::itemAdded, this, [this] { d->rebuildExplorer(); });
        connect(&p->VBComponents(), &VBComponents::itemRemoved, this, [this](VBComponent *c) {
            for (auto it = d->subWindows.begin(); it != d->subWindows.end();) {
                QObject *s = it->first->subject();
                if (s == c || s == c->CodeModule()) {
                    it->second->deleteLater();
                    it = d->subWindows.erase(it);
                } else {
                    ++it;
                }
            }
            QTimer::singleShot(0, this, [this] { d->rebuildExplorer(); });
        });
        d->rebuildExplorer();
    });
    connect(&vbe.VBProjects(), &VBProjects::itemRemoved, this,
            [this] { QTimer::singleShot(0, this, [this] { d->rebuildExplorer(); }); });
    connect(d->mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        if (d->syncing || !sub)
            return;
        for (auto &[window, subWindow] : d->subWindows) {
            if (subWindow == sub) {
                FlagGuard guard(d->syncing);
                d->vbe.setActiveWindow(window);
            }
        }
    });
    d->updateTitle();
}

IdeWindow::~IdeWindow()
{
    // The sub-windows go first: their handlers use this window's parts. Closed ones
    // still waiting for their deletion count too.
    d->subWindows.clear();
    for (QMdiSubWindow *sub : d->mdi->findChildren<QMdiSubWindow *>()) {
        sub->disconnect(this);
        delete sub;
    }
}

void IdeWindow::Impl::buildDocks()
{
    explorer = new QTreeWidget(q);
    explorer->setHeaderHidden(true);
    explorer->setObjectName(QStringLiteral("ProjectExplorer"));
    auto *explorerDock = new QDockWidget(QStringLiteral("Project"), q);
    explorerDock->setObjectName(QStringLiteral("ProjectDock"));
    explorerDock->setWidget(explorer);
    q->addDockWidget(Qt::LeftDockWidgetArea, explorerDock);
    QObject::connect(explorer, &QTreeWidget::currentItemChanged, q, [this](QTreeWidgetItem *item) {
        auto *c = item ? static_cast<VBComponent *>(item->data(0, kComponentRole).value<void *>()) : nullptr;
        if (c)
            vbe.setSelectedVBComponent(c);
    });
    QObject::connect(explorer, &QTreeWidget::itemActivated, q, [this](QTreeWidgetItem *item) { activateItem(item); });

    immediate = new QPlainTextEdit(q);
    immediate->setObjectName(QStringLiteral("Immediate"));
    immediate->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *clear = new QAction(QStringLiteral("C&lear"), immediate);
    QObject::connect(clear, &QAction::triggered, immediate, &QPlainTextEdit::clear);
    immediate->addAction(clear);
    if (Window *w = vbe.Windows().find(QStringLiteral("Immediate")))
        QObject::connect(w, &Window::clearRequested, immediate, &QPlainTextEdit::clear);
    auto *immediateDock = new QDockWidget(QStringLiteral("Immediate"), q);
    immediateDock->setObjectName(QStringLiteral("ImmediateDock"));
    immediateDock->setWidget(immediate);
    q->addDockWidget(Qt::BottomDockWidgetArea, immediateDock);
}

void IdeWindow::Impl::buildMenus()
{
    QMenu *file = q->menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open Project..."), QKeySequence::Open, q, [this] { openFromDialog(); });
    file->addAction(QStringLiteral("&Save Project"), QKeySequence::Save, q, [this] { q->saveAll(); });
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), q, [this] { q->close(); });
    QMenu *run = q->menuBar()->addMenu(QStringLiteral("&Run"));
    startAction = run->addAction(QStringLiteral("&Start"), QKeySequence(Qt::Key_F5), q, [this] { vbe.startRun(); });
    endAction = run->addAction(QStringLiteral("&End"), q, [this] { vbe.endRun(); });
    addInsMenu = q->menuBar()->addMenu(QStringLiteral("&Add-Ins"));
}

void IdeWindow::Impl::watchControls(CommandBarControls &controls)
{
    QObject::connect(&controls, &CommandBarControls::controlsChanged, q, [this] { queueBarRebuild(); });
}

void IdeWindow::Impl::queueBarRebuild()
{
    if (rebuildQueued)
        return;
    rebuildQueued = true;
    // Rebuilt from the event loop: a control's own click may have changed the bar.
    QTimer::singleShot(0, q, [this] {
        rebuildQueued = false;
        rebuildBars();
    });
}

void IdeWindow::Impl::addBarControls(QWidget *target, CommandBarControls &controls, bool toolbar)
{
    for (int i = 1; i <= controls.Count(); ++i) {
        CommandBarControl *c = controls.Item(i);
        QObject::disconnect(c, &CommandBarControl::changed, q, nullptr);
        QObject::connect(c, &CommandBarControl::changed, q, [this] { queueBarRebuild(); });
        if (!c->Visible())
            continue;
        if (c->BeginGroup()) {
            auto *separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
        }
        if (c->Type() == ControlType::Popup && !toolbar) {
            auto *menu = new QMenu(c->Caption(), target);
            addBarControls(menu, *c->Controls(), false);
            target->addAction(menu->menuAction());
            continue;
        }
        auto *action = new QAction(c->Caption(), target);
        if (!c->face().isNull())
            action->setIcon(QPixmap::fromImage(c->face()));
        action->setToolTip(c->ToolTipText().isEmpty() ? QString(c->Caption()).remove(u'&') : c->ToolTipText());
        action->setEnabled(c->Enabled());
        action->setCheckable(c->State() != ButtonState::Up);
        action->setChecked(c->State() == ButtonState::Down);
        QObject::connect(action, &QAction::triggered, c, [c] {
            try {
                c->execute();
            } catch (const vb::VbError &) {
                // The IDE swallows errors of a command's handlers.
            }
        });
        target->addAction(action);
        if (auto *bar = qobject_cast<QToolBar *>(target)) {
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
            const bool icon = !c->face().isNull();
            const ButtonStyle style = c->Style();
            if (button)
                button->setToolButtonStyle(style == ButtonStyle::IconAndCaption && icon ? Qt::ToolButtonTextBesideIcon
                                           : (style == ButtonStyle::Caption || !icon) ? Qt::ToolButtonTextOnly
                                                                                      : Qt::ToolButtonIconOnly);
        }
    }
}

void IdeWindow::Impl::rebuildBars()
{
    standard->clear();
    standard->addAction(QStringLiteral("Open"), q, [this] { openFromDialog(); });
    standard->addAction(QStringLiteral("Save"), q, [this] { q->saveAll(); });
    standard->addSeparator();
    standard->addAction(startAction);
    standard->addAction(endAction);
    CommandBar *bar = vbe.CommandBars()(QStringLiteral("Standard"));
    if (bar->Controls().Count() > 0)
        standard->addSeparator();
    addBarControls(standard, bar->Controls(), true);
    standard->setVisible(bar->Visible());

    addInsMenu->clear();
    addInsMenu->addAction(QStringLiteral("&Add-In Manager..."), q, [this] { showAddInManager(); });
    CommandBar *addInsBar = vbe.CommandBars()(QStringLiteral("Add-Ins"));
    if (addInsBar->Controls().Count() > 0)
        addInsMenu->addSeparator();
    addBarControls(addInsMenu, addInsBar->Controls(), false);
}

void IdeWindow::Impl::rebuildExplorer()
{
    explorer->clear();
    VBProjects &projects = vbe.VBProjects();
    for (int i = 1; i <= projects.Count(); ++i) {
        VBProject *p = projects.Item(i);
        auto *top = new QTreeWidgetItem(explorer, {QStringLiteral("%1 (%2)").arg(p->Name(), QFileInfo(p->FileName()).fileName())});
        for (const Folder &folder : kFolders) {
            QTreeWidgetItem *folderItem = nullptr;
            for (int j = 1; j <= p->VBComponents().Count(); ++j) {
                VBComponent *c = p->VBComponents().Item(j);
                if (std::find(folder.types.begin(), folder.types.end(), c->Type()) == folder.types.end())
                    continue;
                if (!folderItem)
                    folderItem = new QTreeWidgetItem(top, {QString::fromLatin1(folder.caption)});
                const QString file = QFileInfo(c->fileName).fileName();
                auto *item = new QTreeWidgetItem(folderItem, {file.isEmpty() || file == c->Name()
                                                                  ? c->Name()
                                                                  : QStringLiteral("%1 (%2)").arg(c->Name(), file)});
                item->setData(0, kComponentRole, QVariant::fromValue<void *>(c));
                QObject::disconnect(c, &VBComponent::renamed, q, nullptr);
                QObject::connect(c, &VBComponent::renamed, q,
                                 [this] { QTimer::singleShot(0, q, [this] { rebuildExplorer(); }); });
            }
        }
    }
    explorer->expandAll();
}

void IdeWindow::Impl::activateItem(QTreeWidgetItem *item)
{
    auto *c = item ? static_cast<VBComponent *>(item->data(0, kComponentRole).value<void *>()) : nullptr;
    if (!c)
        return;
    if (c->Designer())
        c->DesignerWindow()->SetFocus();
    else if (c->CodeModule())
        c->CodeModule()->CodePane()->Show();
}

QWidget *IdeWindow::Impl::windowContent(Window *window)
{
    if (window->Type() == WindowType::CodeWindow) {
        auto *module = qobject_cast<CodeModule *>(window->subject());
        return module ? new CodeEditor(module->CodePane()) : nullptr;
    }
    auto *component = qobject_cast<VBComponent *>(window->subject());
    if (!component || !component->Designer())
        return nullptr;
    auto *scroll = new QScrollArea;
    scroll->setWidget(new DesignerView(component->Designer()));
    scroll->setBackgroundRole(QPalette::Dark);
    return scroll;
}

void IdeWindow::Impl::openWindow(Window *window)
{
    auto it = subWindows.find(window);
    QMdiSubWindow *sub = it == subWindows.end() ? nullptr : it->second;
    if (!sub) {
        QWidget *content = windowContent(window);
        if (!content)
            return;
        sub = mdi->addSubWindow(content);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(window->Caption());
        sub->resize(620, 420);
        subWindows[window] = sub;
        QObject::connect(window, &Window::closed, sub, [this, window] { windowClosed(window); });
        QObject::connect(window, &Window::captionChanged, sub, &QWidget::setWindowTitle);
        QObject::connect(sub, &QObject::destroyed, q, [this, window] {
            if (subWindows.erase(window) > 0 && window->Visible())
                window->Close();
        });
        // A window goes with its project: its sub-window, maybe already closing, must
        // no longer reach it.
        QObject::connect(window, &QObject::destroyed, sub, [this, window] { windowClosed(window); });
    }
    FlagGuard guard(syncing);
    const bool opening = !sub->isVisible();
    sub->show();
    if (opening)
        fitIntoWorkspace(sub);
    mdi->setActiveSubWindow(sub);
}

// A window opening partly outside the workspace moves (and shrinks if need be) into it.
void IdeWindow::Impl::fitIntoWorkspace(QMdiSubWindow *sub)
{
    const QSize area = mdi->viewport()->size();
    QRect r = sub->geometry();
    r.setSize(r.size().boundedTo(area));
    r.moveTo(std::clamp(r.left(), 0, area.width() - r.width()), std::clamp(r.top(), 0, area.height() - r.height()));
    sub->setGeometry(r);
}

void IdeWindow::Impl::windowClosed(Window *window)
{
    auto it = subWindows.find(window);
    if (it == subWindows.end())
        return;
    QMdiSubWindow *sub = it->second;
    subWindows.erase(it);
    sub->close();
}

void IdeWindow::Impl::updateTitle()
{
    VBProject *p = vbe.ActiveVBProject();
    const QString mode = vbe.isRunning() ? QStringLiteral("[run]") : QStringLiteral("[design]");
    q->setWindowTitle((p ? p->Name() + QLatin1String(" - ") : QString()) + QLatin1String("Tolvan ") + mode);
    startAction->setEnabled(!vbe.isRunning());
    endAction->setEnabled(vbe.isRunning());
}

void IdeWindow::Impl::showAddInManager()
{
    QDialog dialog(q);
    dialog.setWindowTitle(QStringLiteral("Add-In Manager"));
    auto *list = new QListWidget(&dialog);
    for (const AddInHost::Entry &e : addIns.addIns()) {
        auto *item = new QListWidgetItem(e.description.isEmpty() ? e.progId : e.description, list);
        item->setData(Qt::UserRole, e.progId);
        item->setCheckState(e.instance ? Qt::Checked : Qt::Unchecked);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int i = 0; i < list->count(); ++i) {
        const QString progId = list->item(i)->data(Qt::UserRole).toString();
        const bool wanted = list->item(i)->checkState() == Qt::Checked;
        try {
            if (wanted && !addIns.isConnected(progId))
                addIns.connect(progId, ConnectAfterStartup);
            else if (!wanted && addIns.isConnected(progId))
                addIns.disconnect(progId, DisconnectUserClosed);
        } catch (const vb::VbError &e) {
            vb::MsgBox(e.description(), vb::vbCritical);
        }
    }
}

void IdeWindow::Impl::openFromDialog()
{
    const QString path = QFileDialog::getOpenFileName(q, QStringLiteral("Open Project"), QString(),
                                                      QStringLiteral("Projects (*.vbp *.vbg);;All files (*)"));
    if (!path.isEmpty())
        q->openProjectAsked(path);
}

bool IdeWindow::Impl::anythingUnsaved() const
{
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
    const int answer = vb::MsgBox(QStringLiteral("Save changes to the project?"), vb::vbYesNoCancel | vb::vbExclamation);
    return answer == vb::vbNo || (answer == vb::vbYes && q->saveAll());
}

bool IdeWindow::openProjectAsked(const QString &path)
{
    if (!d->mayCloseProjects())
        return false;
    if (!openProject(path)) {
        // The load messages name the file themselves.
        const QStringList &why = d->openProblems;
        vb::MsgBox(why.isEmpty() ? QStringLiteral("Cannot open %1").arg(QDir::toNativeSeparators(path))
                                 : why.join(u'\n'),
                   vb::vbCritical);
        return false;
    }
    showStartWindows();
    return true;
}

bool IdeWindow::openProject(const QString &path)
{
    // Try the file on its own first, so that one that does not open costs nothing.
    d->openProblems.clear();
    if (d->vbe.VBProjects().Count() > 0) {
        VBE trial;
        if (!loadProjectOrGroup(trial, path)) {
            for (const LoadMessage &m : trial.loadMessages) {
                printImmediate(m.toString());
                d->openProblems << m.toString();
            }
            return false;
        }
    }
    d->mdi->closeAllSubWindows();
    d->vbe.closeAll();
    const bool loaded = loadProjectOrGroup(d->vbe, path);
    for (const LoadMessage &m : d->vbe.loadMessages) {
        printImmediate(m.toString());
        d->openProblems << m.toString();
    }
    d->rebuildExplorer();
    d->updateTitle();
    Q_EMIT d->vbe.projectsChanged();
    return loaded;
}

void IdeWindow::showStartWindows()
{
    VBProject *p = d->vbe.ActiveVBProject();
    if (!p)
        return;
    VBComponent *form = nullptr;
    VBComponent *module = nullptr;
    for (int i = 1; i <= p->VBComponents().Count(); ++i) {
        VBComponent *c = p->VBComponents().Item(i);
        if (!form && c->Designer())
            form = c;
        if (!module && c->Type() == ComponentType::StdModule)
            module = c;
    }
    if (form)
        form->DesignerWindow()->SetFocus();
    if (module)
        module->CodeModule()->CodePane()->Show();
    d->mdi->tileSubWindows();
}

bool IdeWindow::saveAll()
{
    try {
        for (int i = 1; i <= d->vbe.VBProjects().Count(); ++i)
            saveProject(*d->vbe.VBProjects().Item(i));
    } catch (const vb::VbError &e) {
        vb::MsgBox(e.description(), vb::vbCritical);
        return false;
    }
    return true;
}

void IdeWindow::printImmediate(const QString &text)
{
    d->immediate->appendPlainText(text);
}

void IdeWindow::clearImmediate()
{
    d->immediate->clear();
}

QTreeWidget *IdeWindow::projectExplorer() const { return d->explorer; }
QMdiArea *IdeWindow::workspace() const { return d->mdi; }
QPlainTextEdit *IdeWindow::immediateWindow() const { return d->immediate; }
QToolBar *IdeWindow::standardBar() const { return d->standard; }
QMenu *IdeWindow::addInsMenu() const { return d->addInsMenu; }

void IdeWindow::closeEvent(QCloseEvent *event)
{
    if (!d->mayCloseProjects()) {
        event->ignore();
        return;
    }
    d->vbe.endRun();
    d->addIns.disconnectAll(DisconnectHostShutdown);
    event->accept();
}

} // namespace vbide
