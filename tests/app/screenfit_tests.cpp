// Every window of the add-in on a given screen, opened as a user opens it from the
// navigator over the sample project: it lies within the screen's free area, and every
// button it shows lies whole inside it. The program is built once for each screen
// (SCREEN_CONFIG: the offscreen platform's screen, SCREEN_SCALE: QT_SCALE_FACTOR), set
// before the application starts.
#include <scriptedprompts.h>
#include <tempdir.h>

#include <addin/connect.h>
#include <navigator/frmaddin.h>
#include <runtime/app.h>
#include <vbide/addin.h>
#include <vbide/commandbars.h>
#include <vbide/host/idewindow.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>
#include <workshop/frmlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const bool screenChosen = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SCREEN_CONFIG);
    qputenv("QT_SCALE_FACTOR", SCREEN_SCALE);
    return true;
}();

// A copy of the sample project and of the add-in's lists, so that nothing the windows
// write lands in the source tree.
struct Copies {
    testsupport::TempDir dir;
    QString previousPath = vb::App::Path();
    Copies()
    {
        const QDir examples(QStringLiteral(TOLVAN_SOURCE_DIR "/examples"));
        for (const char *file : {"Sample/Sample.vbp", "Sample/clsCustomer.cls", "Sample/frmAbout.frm", "Sample/frmMain.frm",
                                 "Sample/frmMain.frx", "Sample/modFiles.bas", "Sample/modMain.bas", "Sample/ucStatus.ctl", "Sample/readme.txt",
                                 "addin/PopUpLst.txt", "addin/LibCode.txt"}) {
            QFile source(examples.filePath(QString::fromLatin1(file)));
            EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << file;
            dir.write(QString::fromLatin1(file), source.readAll());
        }
        vb::App::setPath(dir.file(QStringLiteral("addin/")));
    }
    ~Copies() { vb::App::setPath(previousPath); }
    QString project() const { return dir.file(QStringLiteral("Sample/Sample.vbp")); }
};

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Buttons: push buttons, option and check boxes, and the image buttons (user controls
// named as buttons are).
bool isButton(const QWidget *w)
{
    if (qobject_cast<const QAbstractButton *>(w))
        return !w->objectName().isEmpty(); // a form's control, not a part of a list or bar
    const QString name = w->objectName();
    return name.startsWith(QLatin1String("cmd")) || name.startsWith(QLatin1String("cb")) ||
           name.startsWith(QLatin1String("ax"));
}

// What is wrong with a shown window: its frame out of the screen's free area, a button
// not whole inside the window or inside the frame (group box) that holds it.
QStringList faultsOf(QWidget *window)
{
    QStringList faults;
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    const QRect area = window->screen()->availableGeometry();
    if (!area.contains(window->frameGeometry()))
        faults << QStringLiteral("window %1 beyond %2").arg(text(window->frameGeometry()), text(area));
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || !isButton(w) || w->size().isEmpty())
            continue;
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(at))
            faults << QStringLiteral("%1 at %2 beyond %3").arg(w->objectName(), text(at), text(window->rect()));
        else if (w->parentWidget() && !w->parentWidget()->rect().contains(w->geometry()))
            faults << QStringLiteral("%1 at %2 cut by its container %3 (%4)")
                          .arg(w->objectName(), text(w->geometry()), w->parentWidget()->objectName(), text(w->parentWidget()->rect()));
    }
    return faults;
}

// A window is found by its title, or by its first part where the title names its file too
// ("Project Tasks Notes - Sample.vbp").
QWidget *shownWindow(const QString &title)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowTitle() == title || w->windowTitle().startsWith(title + QStringLiteral(" - "))))
            return w;
    return nullptr;
}

// Checks the window of that title once the event loop runs (inside a modal window's own
// loop), runs `then` and closes it as its close box does.
void checkWhenShown(const QString &title, const std::function<void(QWidget *)> &then = {})
{
    QTimer::singleShot(0, qApp, [title, then] {
        QWidget *w = shownWindow(title);
        if (!w) {
            ADD_FAILURE() << title.toStdString() << " did not show";
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close(); // a window of another title would wait for ever
            return;
        }
        EXPECT_EQ(faultsOf(w).join(QStringLiteral("; ")).toStdString(), "") << title.toStdString();
        if (then)
            then(w);
        if (w->isVisible())
            w->close();
    });
}

void click(QWidget *window, const char *name)
{
    auto *button = window->findChild<QAbstractButton *>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

struct Session {
    Copies copies;
    vbide::VBE vbe;
    vbide::AddInHost addIns{vbe};
    vbide::IdeWindow window{vbe, addIns};
    addin::Connect *connect = nullptr;
    navigator::frmAddIn *nav = nullptr;

    Session()
    {
        addIns.registerAddIn(addin::registration().progId, addin::registration().displayName, [this] {
            auto instance = std::make_unique<addin::Connect>();
            connect = instance.get();
            return instance;
        });
        window.fitInto(window.screen()->availableGeometry());
        window.show();
        addIns.connectAll(vbide::ConnectStartup);
        addIns.startupComplete();
        EXPECT_TRUE(window.openProject(copies.project()));
        window.showStartWindows();
        settle();
        vbe.CommandBars()(QStringLiteral("Standard"))->Controls().find(QStringLiteral("Tolvan"))->execute();
        settle();
        nav = connect ? connect->navigatorWindow() : nullptr;
    }
    ~Session() { addIns.disconnectAll(vbide::DisconnectHostShutdown); }
    vbide::VBComponent *component(const QString &name) { return vbe.ActiveVBProject()->VBComponents().Item(name); }
};

TEST(ScreenFit, TheNavigatorOpensWithinTheScreenBelowTheIdesToolbarWhereItFits)
{
    testsupport::ScriptedPrompts prompts; // none expected
    Session s;
    ASSERT_NE(s.nav, nullptr);
    QWidget *nav = s.nav->window();
    ASSERT_TRUE(nav->isVisible());
    EXPECT_EQ(faultsOf(nav).join(QStringLiteral("; ")).toStdString(), "")
        << "window " << nav->geometry().width() << "x" << nav->geometry().height() << " frame " << nav->frameGeometry().height()
        << " H " << s.nav->Height() << " SH " << s.nav->ScaleHeight() << " Frame4 " << s.nav->Frame4.Top() << " color " << s.nav->cmdColor.Top()
        << " min " << nav->minimumHeight();
    EXPECT_TRUE(s.nav->txtCode.Height() >= 900) << "the code view still shows lines: " << s.nav->txtCode.Height();
    EXPECT_TRUE(s.nav->lbxProc1.Width() + s.nav->lbxProc1.Left() <= s.nav->ScaleWidth());
    const QRect area = nav->screen()->availableGeometry();
    const int workTop = s.window.workspace()->mapToGlobal(QPoint(0, 0)).y();
    if (workTop + nav->frameGeometry().height() <= area.bottom() + 1)
        EXPECT_GE(nav->frameGeometry().top(), workTop) << "the IDE's menu bar and toolbar stay free";
    else
        EXPECT_EQ(nav->frameGeometry().bottom(), area.bottom()) << "as low as the screen holds it";
}

// Each window the navigator opens, modal ones checked from inside their own loop.
TEST(ScreenFit, EveryWindowOpensWithinTheScreenWithItsButtonsWhole)
{
    testsupport::ScriptedPrompts prompts;
    Session s;
    ASSERT_NE(s.nav, nullptr);
    navigator::ToolHandOffs &tools = s.nav->handOffs;
    vbide::VBComponent *form = s.component(QStringLiteral("frmMain"));
    ASSERT_NE(form, nullptr);

    struct Case {
        const char *title;
        std::function<void()> open;
        std::function<void(QWidget *)> then;
    };
    const Case cases[] = {
        {"Start Wizard", [&] { tools.chooseWizard(); }, {}},
        {"Project Tasks Notes", [&] { bool shown = true; tools.showNotes(&s.vbe, shown); }, {}},
        {"Declare Variable or Procedure", [&] { long line = 1; tools.declareVar(line, &s.vbe); }, {}},
        {"Copy Properties", [&] { tools.copyProperties(*form, QStringLiteral("frmMain")); }, {}},
        {"Paste Properties", [&] { QString record = QStringLiteral("+frmMain{Events of Form,}"); tools.pasteProperties(*form, QStringLiteral("frmMain"), record); }, {}},
        {"Wizards", [&] { tools.chooseWizardPopUp(QString()); }, {}},
        {"About Tolvan", [&] { tools.showAbout(); }, {}},
        {"Quick Reminder", [&] { tools.showInfoPage(); }, {}},
        {"Project Dependencies and Map",
         [&] { tools.makeMap()->Display(s.vbe.ActiveVBProject()->VBComponents(), QStringLiteral("frmMain"), QString()); },
         [](QWidget *map) {
             click(map, "cmdAllMap"); // builds the map
             checkWhenShown(QStringLiteral("Graphical Map"));
             click(map, "cmdAllMap"); // shows it
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        checkWhenShown(QString::fromLatin1(c.title), c.then);
        c.open();
        settle();
    }

    tools.openWorkshop(&s.vbe);
    settle();
    QWidget *workshop = shownWindow(QStringLiteral("Ruzuzi Didaze Workshop"));
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(faultsOf(workshop).join(QStringLiteral("; ")).toStdString(), "");
    // The edit buttons (shown while a script is edited) leave Close free.
    workshop::frmLib &lib = s.nav->workshopWindow();
    for (forms::Control *b : std::initializer_list<forms::Control *>{&lib.cmdgRun, &lib.cmdgSave, &lib.cmdHelp, &lib.cmdView, &lib.cmdFont, &lib.cmdFunc}) {
        EXPECT_LE(b->Left() + b->Width(), lib.cmdCancel.Left()) << b->Name().toStdString();
        EXPECT_GE(b->Left(), lib.txtSearch.Left() + lib.txtSearch.Width()) << b->Name().toStdString();
    }
    lib.Unload();
}

} // namespace
