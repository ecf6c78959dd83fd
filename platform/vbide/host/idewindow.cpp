#include "idewindow_p.h"

#include "codeeditor.h"
#include "designerview.h"
#include "eventhandlers.h"
#include "projectexplorer.h"
#include "shownname.h"
#include "windowfit.h"

#include "../projectnames.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <runtime/app.h>
#include <runtime/flagguard.h>

namespace vbide {
namespace {

using vb::FlagGuard;

VBComponent *componentOf(const Window *window)
{
    if (auto *module = qobject_cast<CodeModule *>(window->subject()))
        return module->Parent();
    return qobject_cast<VBComponent *>(window->subject());
}

} // namespace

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
    statusBar();

    connect(&vbe, &VBE::activeWindowChanged, this, [this](Window *w) {
        if (w && (w->Type() == WindowType::CodeWindow || w->Type() == WindowType::Designer))
            d->openWindow(w);
    });
    connect(&vbe, &VBE::runModeChanged, this, [this] { d->updateTitle(); });
    // The explorer grows by the project added; other changes rebuild it once they are done.
    connect(&vbe.VBProjects(), &VBProjects::itemAdded, this, [this](VBProject *p) {
        connect(&p->VBComponents(), &VBComponents::itemAdded, this, [this] { d->explorer->scheduleRebuild(); });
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
            d->explorer->scheduleRebuild();
        });
        d->explorer->appendProject(p);
        d->updateTitle();
        d->showWindowTitles();
    });
    connect(&vbe.VBProjects(), &VBProjects::startProjectChanged, this, [this] {
        d->explorer->markStartProject();
        d->updateTitle();
    });
    connect(&vbe.VBProjects(), &VBProjects::itemRemoved, this, [this] {
        d->explorer->scheduleRebuild();
        QTimer::singleShot(0, this, [this] {
            d->updateTitle();
            d->showWindowTitles();
        });
    });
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
    vbe.VBProjects().removalCheck = [this](VBProject &p) { return d->mayRemoveProject(p); };
    d->updateTitle();
    // The add-in's modeless windows stay above this one.
    vb::App::setMainWindow(this);
}

IdeWindow::~IdeWindow()
{
    if (vb::App::mainWindow() == this)
        vb::App::setMainWindow(nullptr);
    d->vbe.VBProjects().removalCheck = nullptr;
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
    explorer = new ProjectExplorer(vbe, q);
    explorerDock = new QDockWidget(QStringLiteral("Project"), q);
    explorerDock->setObjectName(QStringLiteral("ProjectDock"));
    explorerDock->setWidget(explorer);
    q->addDockWidget(Qt::LeftDockWidgetArea, explorerDock);
    QObject::connect(explorer, &ProjectExplorer::viewCodeRequested, q, [this](VBComponent *c) { viewCode(c); });
    QObject::connect(explorer, &ProjectExplorer::viewObjectRequested, q, [this](VBComponent *c) { viewObject(c); });
    QObject::connect(explorer, &ProjectExplorer::componentActivated, q, [this](VBComponent *c) {
        c->Designer() ? viewObject(c) : viewCode(c);
    });
    QObject::connect(explorer, &ProjectExplorer::missingActivated, q, [this](const QString &why) { status(why); });
    QObject::connect(explorer, &ProjectExplorer::listChanged, q, [this] { queueExplorerFit(); });

    // An output pane: load problems and add-in messages. It runs no code.
    immediate = new QPlainTextEdit(q);
    immediate->setObjectName(QStringLiteral("Immediate"));
    immediate->setReadOnly(true);
    immediate->setPlaceholderText(QStringLiteral("Messages of loading projects and of add-ins show here."));
    immediate->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *clear = new QAction(QStringLiteral("C&lear"), immediate);
    QObject::connect(clear, &QAction::triggered, immediate, &QPlainTextEdit::clear);
    immediate->addAction(clear);
    if (Window *w = vbe.Windows().find(QStringLiteral("Immediate")))
        QObject::connect(w, &Window::clearRequested, immediate, &QPlainTextEdit::clear);
    immediateDock = new QDockWidget(QStringLiteral("Immediate (messages, read-only)"), q);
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
    buildViewMenu();
    QMenu *run = q->menuBar()->addMenu(QStringLiteral("&Run"));
    startAction = run->addAction(QStringLiteral("&Start"), QKeySequence(Qt::Key_F5), q, [this] { vbe.startRun(); });
    endAction = run->addAction(QStringLiteral("&End"), q, [this] { vbe.endRun(); });
    addInsMenu = q->menuBar()->addMenu(QStringLiteral("&Add-Ins"));
    windowMenu = q->menuBar()->addMenu(QStringLiteral("&Window"));
    QObject::connect(windowMenu, &QMenu::aboutToShow, q, [this] { fillWindowMenu(); });
}

void IdeWindow::Impl::buildViewMenu()
{
    QMenu *view = q->menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(QStringLiteral("&Code"), QKeySequence(Qt::Key_F7), q, [this] { viewCode(viewTarget()); });
    view->addAction(QStringLiteral("O&bject"), QKeySequence(Qt::SHIFT | Qt::Key_F7), q,
                    [this] { viewObject(viewTarget()); });
    view->addSeparator();
    view->addAction(QStringLiteral("Project E&xplorer"), QKeySequence(Qt::CTRL | Qt::Key_R), q,
                    [this] { showPane(explorerDock, explorer->tree()); });
    view->addAction(QStringLiteral("&Immediate Window"), QKeySequence(Qt::CTRL | Qt::Key_G), q,
                    [this] { showPane(immediateDock, immediate); });
}

void IdeWindow::Impl::showPane(QDockWidget *dock, QWidget *focus)
{
    dock->show();
    dock->raise();
    focus->setFocus();
}

// Open code and designer windows, the active one checked.
void IdeWindow::Impl::fillWindowMenu()
{
    windowMenu->clear();
    windowMenu->addAction(QStringLiteral("&Tile"), mdi, &QMdiArea::tileSubWindows);
    windowMenu->addAction(QStringLiteral("&Cascade"), mdi, &QMdiArea::cascadeSubWindows);
    const QList<QMdiSubWindow *> subs = mdi->subWindowList();
    if (!subs.isEmpty())
        windowMenu->addSeparator();
    int number = 1;
    for (QMdiSubWindow *sub : subs) {
        const QString title = QString(sub->windowTitle()).replace(u'&', QLatin1String("&&"));
        QAction *action = windowMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(title));
        action->setCheckable(true);
        action->setChecked(sub == mdi->activeSubWindow());
        QObject::connect(action, &QAction::triggered, sub, [this, sub] { mdi->setActiveSubWindow(sub); });
    }
}

void IdeWindow::Impl::rebuildExplorer()
{
    explorer->rebuild();
    fitExplorer();
}

void IdeWindow::Impl::queueExplorerFit()
{
    if (std::exchange(explorerFitQueued, true))
        return;
    QTimer::singleShot(0, q, [this] { fitExplorer(); });
}

// The project pane grows to show its entries whole, up to a third of the window.
void IdeWindow::Impl::fitExplorer()
{
    explorerFitQueued = false;
    const int wanted = std::min(explorer->fittingWidth(), q->width() / 3);
    if (explorerDock->isVisible() && explorerDock->width() < wanted)
        q->resizeDocks({explorerDock}, {wanted}, Qt::Horizontal);
}

VBComponent *IdeWindow::Impl::viewTarget() const
{
    const QWidget *focus = QApplication::focusWidget();
    if (!(focus && explorer->isAncestorOf(focus))) {
        for (const auto &[window, sub] : subWindows) {
            if (sub == mdi->activeSubWindow())
                return componentOf(window);
        }
    }
    return explorer->currentComponent();
}

void IdeWindow::Impl::viewCode(VBComponent *component)
{
    CodeModule *module = component ? component->CodeModule() : nullptr;
    if (!module)
        return status(component ? QStringLiteral("%1 has no code.").arg(shownName(component->Name())) : QString());
    module->CodePane()->Show();
}

void IdeWindow::Impl::viewObject(VBComponent *component)
{
    if (!component || !component->Designer())
        return status(component ? QStringLiteral("%1 has no object to view.").arg(shownName(component->Name()))
                                : QString());
    component->DesignerWindow()->SetFocus();
}

// The code a double click on a designer's control opens; nothing is added to it.
void IdeWindow::Impl::showHandler(VBComponent *component, const VBControl *control)
{
    CodeModule *module = component->CodeModule();
    if (!module)
        return;
    const HandlerPlace place = handlerPlace(*component, control);
    CodePane *pane = module->CodePane();
    if (place.line > 0 && module->CountOfLines() > 0) {
        const int column = place.missing.isEmpty() ? 1 : int(module->Lines(place.line, 1).size()) + 1;
        pane->SetSelection(place.line, column, place.line, column);
    }
    pane->Show();
    pane->setTopLine(place.top);
    status(place.missing.isEmpty() ? QString()
                                   : QStringLiteral("%1 is not written yet; nothing was added to the code.").arg(place.missing));
}

void IdeWindow::Impl::showSelection(VBComponent *component)
{
    const std::vector<VBControl *> selected = component->Designer()->SelectedVBControls();
    if (selected.size() != 1)
        return status(QString());
    const VBControl *c = selected.front();
    status(QStringLiteral("%1: Left %2, Top %3, Width %4, Height %5")
               .arg(controlTitle(c), c->propertyText(QStringLiteral("Left")), c->propertyText(QStringLiteral("Top")),
                    c->propertyText(QStringLiteral("Width")), c->propertyText(QStringLiteral("Height"))));
}

void IdeWindow::Impl::status(const QString &text)
{
    if (text.isEmpty())
        q->statusBar()->clearMessage();
    else
        q->statusBar()->showMessage(text);
}

QWidget *IdeWindow::Impl::designerContent(VBComponent *component)
{
    auto *content = new QWidget;
    auto *note = new QLabel(QStringLiteral("For looking and choosing: a click selects a control, a double click opens "
                                           "its code. Controls are not moved or resized here."));
    note->setObjectName(QStringLiteral("DesignerNote"));
    note->setWordWrap(true);
    note->setMargin(4);
    note->setAutoFillBackground(true);
    note->setBackgroundRole(QPalette::ToolTipBase);
    note->setForegroundRole(QPalette::ToolTipText);
    auto *view = new DesignerView(component->Designer());
    auto *scroll = new QScrollArea;
    scroll->setWidget(view);
    scroll->setBackgroundRole(QPalette::Dark);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(note);
    layout->addWidget(scroll);
    QObject::connect(view, &DesignerView::controlActivated, view,
                     [this, component](VBControl *control) { showHandler(component, control); });
    QObject::connect(component->Designer(), &Designer::selectionChanged, view,
                     [this, component] { showSelection(component); });
    return content;
}

QWidget *IdeWindow::Impl::windowContent(Window *window)
{
    if (window->Type() == WindowType::CodeWindow) {
        auto *module = qobject_cast<CodeModule *>(window->subject());
        return module ? new CodeEditor(module->CodePane()) : nullptr;
    }
    auto *component = qobject_cast<VBComponent *>(window->subject());
    return component && component->Designer() ? designerContent(component) : nullptr;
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
        sub->resize(620, 420);
        subWindows[window] = sub;
        auto *editor = qobject_cast<CodeEditor *>(content);
        auto showTitle = [this, window, sub] { showWindowTitle(window, sub); };
        showTitle();
        if (editor) {
            QObject::connect(editor, &CodeEditor::modifiedChanged, sub, showTitle);
            QObject::connect(editor, &CodeEditor::message, q, [this](const QString &text) { status(text); });
        }
        QObject::connect(window, &Window::closed, sub, [this, window] { windowClosed(window); });
        QObject::connect(window, &Window::captionChanged, sub, showTitle);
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

// The window's caption, its project named by its file where another project bears its
// name; a code window's title is marked while its text differs from the saved one.
void IdeWindow::Impl::showWindowTitle(Window *window, QMdiSubWindow *sub)
{
    QString title = window->Caption();
    const VBComponent *c = componentOf(window);
    const VBProject *p = c ? c->project() : nullptr;
    const QString prefix = p ? p->Name() + QLatin1String(" - ") : QString();
    if (p && title.startsWith(prefix) && projectNameClashes(vbe.VBProjects(), *p))
        title.replace(0, prefix.size(), distinctProjectName(vbe.VBProjects(), *p) + QLatin1String(" - "));
    auto *editor = qobject_cast<CodeEditor *>(sub->widget());
    sub->setWindowTitle(shownName(title) + (editor && editor->isModified() ? QStringLiteral(" *") : QString()));
}

// A project added or removed may make two names one or part them.
void IdeWindow::Impl::showWindowTitles()
{
    for (const auto &[window, sub] : subWindows)
        showWindowTitle(window, sub);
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

// The title names the startup project, as Start runs it.
void IdeWindow::Impl::updateTitle()
{
    VBProject *p = vbe.VBProjects().StartProject();
    const QString mode = vbe.isRunning() ? QStringLiteral("[run]") : QStringLiteral("[design]");
    q->setWindowTitle((p ? shownName(p->Name()) + QLatin1String(" - ") : QString()) + QLatin1String("Tolvan ") + mode);
    // Nothing to start without a project.
    startAction->setEnabled(!vbe.isRunning() && vbe.VBProjects().Count() > 0);
    endAction->setEnabled(vbe.isRunning());
}

void IdeWindow::showStartWindows()
{
    VBProject *p = d->vbe.VBProjects().StartProject();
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

void IdeWindow::printImmediate(const QString &text)
{
    d->immediate->appendPlainText(text);
}

void IdeWindow::clearImmediate()
{
    d->immediate->clear();
}

QTreeWidget *IdeWindow::projectExplorer() const { return d->explorer->tree(); }
QMdiArea *IdeWindow::workspace() const { return d->mdi; }
QPlainTextEdit *IdeWindow::immediateWindow() const { return d->immediate; }
QToolBar *IdeWindow::standardBar() const { return d->standard; }
QMenu *IdeWindow::addInsMenu() const { return d->addInsMenu; }

void IdeWindow::fitInto(const QRect &available)
{
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        frame = AssumedWindowFrame;
    const QRect fitted = fittedWindowGeometry(size(), available, frame);
    if (fitted.size() != size())
        setGeometry(fitted);
}

void IdeWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    d->fitExplorer();
}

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
