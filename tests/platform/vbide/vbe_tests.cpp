// VBE: windows, code panes, selection, command bars, events and add-in hosting.
#include <vbide/addin.h>
#include <vbide/projectfiles.h>
#include <vbide/projectnames.h>

#include <runtime/vberror.h>

#include <QApplication>
#include <QSignalSpy>
#include <QClipboard>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>
#include <groupprojects.h>
#include <vberrorof.h>

using testsupport::errorOf;

using namespace vbide;

namespace {

const QString kSampleVbp = QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample/Sample.vbp");

} // namespace

TEST(VBEWindows, CodePanesWindowsAndSelection)
{
    VBE vbe;
    EXPECT_EQ(vbe.ActiveVBProject(), nullptr);
    EXPECT_EQ(vbe.ActiveCodePane(), nullptr);
    EXPECT_EQ(errorOf([&] { vbe.SelectedVBComponent(); }), 91);
    EXPECT_EQ(vbe.Windows().Item(QStringLiteral("immediate"))->Type(), WindowType::Immediate);
    EXPECT_EQ(errorOf([&] { vbe.Windows().Item(QStringLiteral("Nothing here")); }), 9);

    ASSERT_TRUE(loadProjectOrGroup(vbe, kSampleVbp));
    VBComponent *mod = vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("modMain"));
    CodePane *pane = mod->CodeModule()->CodePane();
    EXPECT_EQ(pane->CodeModule(), mod->CodeModule());
    EXPECT_EQ(vbe.CodePanes().Count(), 1);
    pane->Show();
    EXPECT_EQ(vbe.ActiveCodePane(), pane);
    EXPECT_EQ(vbe.SelectedVBComponent(), mod);
    EXPECT_EQ(vbe.ActiveWindow(), pane->Window());
    EXPECT_EQ(vbe.Windows().Item(QStringLiteral("Sample - modMain (Code)")), pane->Window());
    EXPECT_TRUE(pane->Window()->Visible());

    pane->SetSelection(3, 2, 4, 7);
    int sl = 0, sc = 0, el = 0, ec = 0;
    pane->GetSelection(sl, sc, el, ec);
    EXPECT_EQ(CodeSelection({sl, sc, el, ec}), CodeSelection({3, 2, 4, 7}));
    EXPECT_EQ(errorOf([&] { pane->SetSelection(0, 1, 1, 1); }), 5);

    vbe.Windows().Item(QStringLiteral("Immediate"))->SetFocus();
    EXPECT_EQ(vbe.ActiveWindow()->Caption(), QStringLiteral("Immediate"));
    pane->Window()->SetFocus();
    EXPECT_EQ(vbe.ActiveCodePane(), pane);
    pane->Window()->Close();
    EXPECT_FALSE(pane->Window()->Visible());
    EXPECT_EQ(vbe.ActiveWindow(), nullptr);

    VBComponent *form = vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("frmMain"));
    EXPECT_FALSE(form->HasOpenDesigner());
    form->DesignerWindow()->SetFocus();
    EXPECT_TRUE(form->HasOpenDesigner());
    EXPECT_EQ(form->DesignerWindow()->Caption(), QStringLiteral("Sample - frmMain (Form)"));
    form->DesignerWindow()->Close();
    EXPECT_FALSE(form->HasOpenDesigner());
    EXPECT_EQ(errorOf([&] { mod->DesignerWindow(); }), 91);

    // A rename shows in the window captions.
    mod->setName(QStringLiteral("modStart"));
    EXPECT_EQ(pane->Window()->Caption(), QStringLiteral("Sample - modStart (Code)"));
    form->setName(QStringLiteral("frmFirst"));
    EXPECT_EQ(form->DesignerWindow()->Caption(), QStringLiteral("Sample - frmFirst (Form)"));
    EXPECT_EQ(form->Designer()->root()->Name(), QStringLiteral("frmFirst"));

    // Removing the component forgets the active pane and the selection.
    pane->Show();
    vbe.ActiveVBProject()->VBComponents().Remove(mod);
    EXPECT_EQ(vbe.ActiveCodePane(), nullptr);
    EXPECT_EQ(vbe.CodePanes().Count(), 0);
    EXPECT_EQ(errorOf([&] { vbe.SelectedVBComponent(); }), 91);
    EXPECT_EQ(vbe.ActiveVBProject()->VBComponents().Item(1), form); // positions stay in order
}

TEST(VBECommandBars, ControlsAddPositionsAndDelete)
{
    VBE vbe;
    EXPECT_EQ(errorOf([&] { vbe.CommandBars().Item(QStringLiteral("None")); }), 5);
    CommandBarControls &controls = vbe.CommandBars()(QStringLiteral("standard"))->Controls();
    CommandBarControl *a = controls.Add(ControlType::Button);
    a->setCaption(QStringLiteral("A"));
    CommandBarControl *b = controls.Add(ControlType::Button, 1);
    b->setCaption(QStringLiteral("&B"));
    EXPECT_EQ(controls.Count(), 2);
    EXPECT_EQ(controls.Item(1), b);
    EXPECT_EQ(controls.Item(QStringLiteral("b")), b);
    EXPECT_EQ(errorOf([&] { controls.Add(ControlType::Button, 4); }), 5);
    b->setStyle(ButtonStyle::IconAndCaption);
    b->setState(ButtonState::Down);
    EXPECT_EQ(b->Style(), ButtonStyle::IconAndCaption);
    EXPECT_EQ(b->State(), ButtonState::Down);
    b->Delete();
    EXPECT_EQ(controls.Count(), 1);
    EXPECT_EQ(controls.Item(1), a);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(VBECommandBars, PasteFaceTakesTheClipboardPicture)
{
    VBE vbe;
    CommandBarControl *c = vbe.CommandBars()(QStringLiteral("Standard"))->Controls().Add();
    QImage face(16, 16, QImage::Format_ARGB32);
    face.fill(Qt::red);
    QApplication::clipboard()->setImage(face);
    c->PasteFace();
    EXPECT_EQ(c->face().size(), QSize(16, 16));
    QApplication::clipboard()->setText(QStringLiteral("text only"));
    EXPECT_EQ(errorOf([&] { c->PasteFace(); }), 5);
}

TEST(VBEEvents, ClickHandledCancelDefaultAndDeleteInsideClick)
{
    VBE vbe;
    CommandBarControl *c = vbe.CommandBars()(QStringLiteral("Add-Ins"))->Controls().Add();
    int defaults = 0;
    c->defaultAction = [&] { ++defaults; };
    QList<CommandBarControl *> clicked;
    bool cancel = false;
    QObject::connect(vbe.Events().CommandBarEvents(c), &CommandBarEvents::Click,
                     [&](CommandBarControl *control, bool &handled, bool &cancelDefault) {
                         clicked << control;
                         handled = true;
                         cancelDefault = cancel;
                     });
    EXPECT_EQ(vbe.Events().CommandBarEvents(c), vbe.Events().CommandBarEvents(c));
    c->execute();
    cancel = true;
    c->execute();
    EXPECT_EQ(clicked, QList<CommandBarControl *>({c, c}));
    EXPECT_EQ(defaults, 1);
    // A handler may delete its own button.
    QObject::connect(vbe.Events().CommandBarEvents(c), &CommandBarEvents::Click,
                     [](CommandBarControl *control, bool &, bool &) { control->Delete(); });
    c->execute();
    EXPECT_EQ(vbe.CommandBars()(QStringLiteral("Add-Ins"))->Controls().Count(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(VBEEvents, RunModeRaisesBuildEvents)
{
    VBE vbe;
    QStringList seen;
    QObject::connect(vbe.Events().VBBuildEvents(), &VBBuildEvents::EnterRunMode, [&] { seen << "run"; });
    QObject::connect(vbe.Events().VBBuildEvents(), &VBBuildEvents::EnterDesignMode, [&] { seen << "design"; });
    vbe.startRun();
    vbe.startRun();
    EXPECT_TRUE(vbe.isRunning());
    vbe.endRun();
    EXPECT_EQ(seen, QStringList({"run", "design"}));
}

namespace {

struct Log {
    QStringList calls;
};

class RecordingAddIn : public AddIn {
public:
    explicit RecordingAddIn(Log &log) : m_log(log) {}
    void OnConnection(VBE &vbe, int mode) override
    {
        m_log.calls << QStringLiteral("connect %1").arg(mode);
        m_button = vbe.CommandBars()(QStringLiteral("Standard"))->Controls().Add();
    }
    void OnDisconnection(int mode) override
    {
        m_log.calls << QStringLiteral("disconnect %1").arg(mode);
        m_button->Delete();
    }
    void OnStartupComplete() override { m_log.calls << QStringLiteral("startup"); }

private:
    Log &m_log;
    CommandBarControl *m_button = nullptr;
};

} // namespace

TEST(AddInHosting, ConnectDisconnectReconnect)
{
    VBE vbe;
    Log log;
    {
        AddInHost host(vbe);
        host.registerAddIn(QStringLiteral("Tolvan.Connect"), QStringLiteral("Tolvan"),
                           [&] { return std::make_unique<RecordingAddIn>(log); });
        host.connectAll(ConnectStartup);
        host.startupComplete();
        EXPECT_TRUE(host.isConnected(QStringLiteral("tolvan.connect")));
        EXPECT_EQ(vbe.CommandBars()(QStringLiteral("Standard"))->Controls().Count(), 1);
        host.disconnect(QStringLiteral("Tolvan.Connect"), DisconnectUserClosed);
        EXPECT_FALSE(host.isConnected(QStringLiteral("Tolvan.Connect")));
        EXPECT_EQ(vbe.CommandBars()(QStringLiteral("Standard"))->Controls().Count(), 0);
        host.connect(QStringLiteral("Tolvan.Connect"), ConnectAfterStartup);
        EXPECT_EQ(errorOf([&] { host.connect(QStringLiteral("Other.Connect"), 0); }), 429);
    }
    EXPECT_EQ(log.calls, QStringList({"connect 1", "startup", "disconnect 1", "connect 0", "disconnect 0"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(VBEProjects, AddFromFileRemoveAndToolbox)
{
    VBE vbe;
    VBProject *first = vbe.VBProjects().AddFromFile(kSampleVbp);
    VBProject *second = vbe.VBProjects().AddFromFile(kSampleVbp);
    EXPECT_EQ(vbe.VBProjects().Count(), 2);
    EXPECT_EQ(vbe.ActiveVBProject(), first);
    second->VBComponents().Item(2)->CodeModule()->CodePane()->Show();
    EXPECT_EQ(vbe.ActiveVBProject(), second);
    vbe.VBProjects().Remove(second);
    EXPECT_EQ(vbe.VBProjects().Count(), 1);
    EXPECT_EQ(vbe.ActiveCodePane(), nullptr);
    EXPECT_EQ(vbe.ActiveVBProject(), first);

    first->AddToolboxProgID(QStringLiteral("{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX"));
    first->AddToolboxProgID(QStringLiteral("{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX"));
    EXPECT_EQ(first->toolboxLibraries().size(), 1);
    EXPECT_TRUE(first->isDirty());
    EXPECT_TRUE(projectFileBytes(*first).contains(
        "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\..\\..\\WINDOWS\\system32\\stdole2.tlb"
        "#OLE Automation\r\nObject={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX\r\nForm=frmMain.frm\r\n"));

    vbe.VBProjects().AddFromFile(kSampleVbp, true);
    EXPECT_EQ(vbe.VBProjects().Count(), 1);
}

// The active project is reported each time it changes: a component of another project
// selected, a project set active, the active one removed; the start project is the first
// one until another is set and follows a removal.
TEST(VBEProjects, ActiveAndStartProjectsAreReportedWhenTheyChange)
{
    VBE vbe;
    QSignalSpy active(&vbe, &VBE::activeProjectChanged);
    QSignalSpy start(&vbe.VBProjects(), &VBProjects::startProjectChanged);
    VBProject *first = vbe.VBProjects().AddFromFile(kSampleVbp);
    VBProject *second = vbe.VBProjects().AddFromFile(kSampleVbp);
    ASSERT_EQ(active.count(), 1);
    EXPECT_EQ(active.takeFirst().at(0).value<VBProject *>(), first);
    EXPECT_EQ(vbe.VBProjects().StartProject(), first);

    vbe.setSelectedVBComponent(first->VBComponents().Item(1));
    EXPECT_EQ(active.count(), 0) << "the same project";
    second->VBComponents().Item(2)->CodeModule()->CodePane()->Show();
    ASSERT_EQ(active.count(), 1);
    EXPECT_EQ(active.takeFirst().at(0).value<VBProject *>(), second);

    vbe.VBProjects().setStartProject(second);
    vbe.VBProjects().setStartProject(second);
    EXPECT_EQ(start.count(), 1);
    EXPECT_EQ(vbe.VBProjects().StartProject(), second);
    EXPECT_EQ(errorOf([&] { vbe.VBProjects().setStartProject(nullptr); }), 5);

    vbe.VBProjects().Remove(second);
    ASSERT_EQ(active.count(), 1);
    EXPECT_EQ(active.takeFirst().at(0).value<VBProject *>(), first);
    EXPECT_EQ(vbe.VBProjects().StartProject(), first);
    vbe.closeAll();
    ASSERT_EQ(active.count(), 1);
    EXPECT_EQ(active.takeFirst().at(0).value<VBProject *>(), nullptr);
    EXPECT_EQ(vbe.VBProjects().StartProject(), nullptr);
}

// Projects are told apart by their files where their names clash: the name
// shown, the key they are remembered by, and the projects a text names.
TEST(ProjectNames, ProjectsOfOneNameAreToldApartByTheirFiles)
{
    VBE vbe;
    auto add = [&vbe](const char *name, const char *file) {
        auto p = std::make_unique<VBProject>(&vbe);
        p->setName(QString::fromLatin1(name));
        p->setFileName(QString::fromLatin1(file));
        VBProject *raw = p.get();
        vbe.VBProjects().append(std::move(p));
        return raw;
    };
    VBProject *v6 = add("CodeViewer", "/p/v6/codeviewer.vbp");
    VBProject *v5 = add("CodeViewer", "/p/v5/vb5codeviewer.vbp");
    VBProject *a = add("Tabs", "/p/a/Tabs.vbp");
    VBProject *b = add("Tabs", "/p/b/Tabs.vbp");
    VBProject *unsaved = add("Other", "");
    VBProjects &all = vbe.VBProjects();
    const std::pair<VBProject *, QString> shown[] = {{v6, "codeviewer.vbp"}, {v5, "vb5codeviewer.vbp"},
                                                     {a, "/p/a/Tabs.vbp"}, {b, "/p/b/Tabs.vbp"},
                                                     {unsaved, "Other"}};
    for (const auto &[project, name] : shown) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(distinctProjectName(all, *project), name);
        EXPECT_EQ(projectOfKey(all, projectKey(*project)), project) << "a key leads back to its project";
    }
    EXPECT_EQ(projectKey(*unsaved), "Other");
    EXPECT_EQ(projectOfKey(all, "/p/v7/codeviewer.vbp"), nullptr) << "another file of that name is not it";
    EXPECT_EQ(projectOfKey(all, "codeviewer"), v6) << "a name kept before files were: the first of it";
    struct Case { const char *text; std::vector<VBProject *> want; };
    const Case named[] = {
        {"CodeViewer", {v6, v5}}, {"codeviewer", {v6, v5}}, {"VB5CODEVIEWER.VBP", {v5}},
        {"/p/v6/codeviewer.vbp", {v6}}, {"/p/v6/../v6/codeviewer.vbp", {v6}}, {"Tabs.vbp", {a, b}},
        {"/p/b/Tabs.vbp", {b}}, {"nothere.vbp", {}},
    };
    for (const Case &c : named) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(projectsNamed(all, QString::fromLatin1(c.text)), c.want);
    }
    all.Remove(v5);
    EXPECT_EQ(distinctProjectName(all, *v6), "CodeViewer") << "no clash left";
}

// A project path as the group file names it (relative to the group's folder, either
// slash, any case) finds its project from any working folder; and files of one name in
// two projects are shown with their projects, a file both share without.
TEST(ProjectNames, APathIsFoundAsTheGroupFileNamesIt)
{
    testsupport::TempDir dir;
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, testsupport::writeSameNameGroup(dir)));
    VBProjects &all = vbe.VBProjects();
    ASSERT_EQ(all.Count(), 2);
    VBProject *v6 = all.Item(1);
    VBProject *v5 = all.Item(2);
    const QString wasCurrent = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath()); // not the group's folder
    struct Case { const char *text; std::vector<VBProject *> want; };
    const Case named[] = {
        {"v5/vb5codeviewer.vbp", {v5}}, {"v5\\vb5codeviewer.vbp", {v5}}, {"V5\\VB5CodeViewer.VBP", {v5}},
        {"v6/../v6/codeviewer.vbp", {v6}}, {"v7\\codeviewer.vbp", {}},
    };
    for (const Case &c : named) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(projectsNamed(all, QString::fromLatin1(c.text)), c.want);
    }
    EXPECT_EQ(projectsNamed(all, dir.file("v5/vb5codeviewer.vbp")), std::vector<VBProject *>{v5});
    QDir::setCurrent(wasCurrent);

    const QStringList files{dir.file("v5/mMain.bas"), dir.file("v6/CodeInfoCV.cls"), dir.file("v5/vb5codeviewer.vbp"),
                            dir.file("elsewhere/notes.txt")};
    EXPECT_EQ(distinctFileNames(all, files),
              QStringList({"mMain.bas (vb5codeviewer.vbp)", "CodeInfoCV.cls (codeviewer.vbp)", "vb5codeviewer.vbp",
                           "notes.txt"}));
    all.closeProject(v5);
    EXPECT_EQ(distinctFileNames(all, {dir.file("v6/mMain.bas")}), QStringList{"mMain.bas"}) << "no clash left";
}
