#include "wizardrunner.h"

#include "blanks.h"
#include "dialogpage.h"
#include "dialogsession.h"
#include "frmresult.h"
#include "libraryfile.h"
#include "runpump.h"
#include "wizardlibrary.h"
#include "wizardrunner_p.h"

#include <addin/codetext.h>
#include <runtime/app.h>
#include <runtime/prompts.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>
#include <script/engine.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <exception>
#include <optional>
#include <runtime/strings.h>

namespace workshop {

namespace {

constexpr int LinesPerRound = 64;

const QString NotSavedMessage = QStringLiteral(
    "May be you have not saved Project yet.\r\nScript file doesn't exists in specified directory.");
const QString EmptyScriptMessage = QStringLiteral(
    "May be current script file is empty.\r\nUse Form{...} or CODE{...} blocks for execution.");

// Marks a run as being on the stack for as long as it lasts.
class BusyGuard {
public:
    explicit BusyGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~BusyGuard() { m_flag = false; }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    bool &m_flag;
};

// Script files may end their lines in CR LF, LF or CR; the runner sees CR LF,
// and one more CR LF at the end, so that the last line is whole.
QString withCrLf(const QString &text)
{
    return withLineEnds(text, lineEnd()) + lineEnd();
}


// An include is read whole; a missing or unreadable file reads as empty and
// is not created.
QString readInclude(const QString &path)
{
    try {
        return vb::readTextFile(path);
    } catch (const std::exception &) {
        return {};
    }
}

QString chainedRunsMessage(const QString &next)
{
    return QStringLiteral("RUN chained more than %1 runs; this one was not started:").arg(MaxChainedRuns)
        + lineEnd() + next.section(lineEnd(), 0, 0);
}

QString includeChainMessage(const QStringList &chain, const QString &next)
{
    return QStringLiteral("More than %1 files included in one run:").arg(MaxIncludesPerRun)
        + lineEnd() + (chain + QStringList{next}).join(QLatin1String(" > "));
}

} // namespace

void connectEngineToLibrary(script::EngineHooks &hooks, const WizardLibrary &library, RunPump *pump)
{
    hooks.appPath = [&library] { return library.appPath(); };
    hooks.projectFileName = [&library] { return library.projectFileName(); };
    hooks.projectName = [&library] {
        const vbide::VBE *vbe = library.VBInst();
        const vbide::VBProject *active = vbe ? vbe->ActiveVBProject() : nullptr;
        return active ? active->Name() : QString();
    };
    hooks.ide = [&library] { return library.VBInst(); };
    // SCRIPTRUN: a workshop of its own (library, engine, runner) runs the file.
    hooks.runWizardFile = [&library, pump](script::Engine &caller, const QString &file) {
        WizardLibrary own(library.appPath());
        script::Engine engine(nullptr, caller.hooks());
        engine.hooks().editor = nullptr; // its own window's editor is never shown
        engine.state().nestDepth = caller.state().nestDepth + 1;
        RunnerHooks runnerHooks;
        runnerHooks.pump = pump;
        WizardRunner runner(engine, own, runnerHooks);
        own.Execute(QChar(1) + file, library.VBInst(), runner);
        // A run that its error ended (its box said so) ends the caller's too.
        if (const QString &ended = engine.state().sErrorEnd; !ended.isEmpty()) {
            caller.state().bStop = true;
            if (caller.state().sErrorEnd.isEmpty())
                caller.state().sErrorEnd = ended;
        }
    };
    hooks.wizardParams = &addin::sWizardParams;
    hooks.showResult = ShowRunResult;
}

WizardRunner::WizardRunner(script::Engine &engine, WizardLibrary &library, RunnerHooks hooks)
    : m_engine(engine), m_library(library), m_hooks(std::move(hooks)),
      m_dialog(std::make_unique<DialogSession>()),
      m_builder(std::make_unique<PageBuilder>(engine, *m_dialog))
{
    m_builder->picturePath = [this](const QString &line) { return picturePath(line); };
    registerDialogStatements();
}

WizardRunner::~WizardRunner()
{
    m_dialog->dlg.Unload();
}

void WizardRunner::stop()
{
    m_engine.StopMe();
    if (m_dialog->dlg.isDisplayed())
        m_dialog->dlg.cancelLater();
}

// Lets the windows live a moment now and then; true when the user stopped the run.
bool WizardRunner::stoppedByUser()
{
    if (!m_hooks.pump)
        return false;
    if (++m_linesSinceRound >= LinesPerRound) { // a round reads the clock: not on every line
        m_linesSinceRound = 0;
        m_hooks.pump->round();
    }
    return m_hooks.pump->stopRequested();
}

bool WizardRunner::isStopControl(const QWidget *w) const
{
    const frmDlg &dlg = m_dialog->dlg;
    return (dlg.isLoaded() && dlg.cmdCancel.ownsWidget(w)) || (m_hooks.stopControl && m_hooks.stopControl(w));
}

void WizardRunner::prepareExecute()
{
    m_engine.state().sObjIndex.clear();
    m_engine.state().objects.clear();
}
void WizardRunner::setExitFlag(bool on) { m_engine.state().bExit = on; }
void WizardRunner::setParams(const QString &params) { m_engine.state().sParams = params; }
QString WizardRunner::output() const { return m_engine.state().sOutput; }

bool WizardRunner::RunScript(const QString &script)
{
    script::EngineState &st = m_engine.state();
    if (st.running)
        return false;
    BusyGuard busy(st.running);
    std::optional<RunPump::Session> session;
    if (m_hooks.pump)
        session.emplace(*m_hooks.pump, [this] { stop(); }, [this](const QWidget *w) { return isStopControl(w); });
    st.bFocus = false;
    QString text = script;
    int runs = 1;
    while (runOnce(text) && !stoppedByUser()) {
        // RUN: the result register names the next script (a file by default).
        text = trimBlanks(m_engine.resultText()) + lineEnd();
        if (!vb::UCase(text).startsWith(QLatin1String("FILE:")))
            text = QStringLiteral("FILE:") + text + lineEnd();
        if (++runs > MaxChainedRuns) {
            m_engine.endRunOnError(chainedRunsMessage(text));
            break;
        }
    }
    if (st.bFocus && m_hooks.focusEditor)
        m_hooks.focusEditor();
    return true;
}

void WizardRunner::resetEngine()
{
    m_engine.resetRun();
    script::EngineState &st = m_engine.state();
    st.running = true;
    st.scriptName.clear();
    st.sObjIndex.clear(); // created objects are released
    st.objects.clear();
    vb::Screen::setMousePointer(vb::vbHourglass);
    m_dialog->reset();
    m_engine.clearCommonConstants();
    vb::Screen::setMousePointer(vb::vbDefault);
}

// The {COMMON} constants; a library that cannot be opened raises.
void WizardRunner::readCommonBlock()
{
    vb::Screen::Hourglass hourglass;
    for (const CommonConstant &constant : m_library.commonConstantsForRun())
        m_engine.addCommonConstant(constant.name, constant.value);
}

void WizardRunner::runFailed(const std::exception &error)
{
    vb::Screen::setMousePointer(vb::vbDefault);
    vb::MsgBox(vb::errorDescription(error));
    if (m_hooks.runFailed)
        m_hooks.runFailed(vb::errorDescription(error));
}

bool WizardRunner::runOnce(const QString &script)
{
    vb::Screen::setMousePointer(vb::vbDefault);
    resetEngine();
    Pass pass;
    try {
        readCommonBlock();
    } catch (const std::exception &error) {
        runFailed(error);
        pass.unread = true;
        return endOfRun(pass);
    }
    const QString text = withCrLf(script);
    if (vb::UCase(text.left(5)) == QLatin1String("MENU{")) {
        m_menuText = trimBlanks(text);
        return false;
    }
    pass.rest = text;
    pass.wholeScript = text;
    try {
        lineLoop(pass);
    } catch (const std::exception &error) {
        runFailed(error);
    }
    return pass.editMode ? false : endOfRun(pass);
}

bool WizardRunner::endOfRun(const Pass &pass)
{
    script::EngineState &st = m_engine.state();
    vb::Screen::setMousePointer(vb::vbDefault);
    if (!pass.cancelled) {
        if (st.sPrint.size() > 1)
            vb::MsgBox(st.sPrint, vb::vbOKOnly, QStringLiteral("Print Box"));
        if (!st.bExit && m_hooks.showOutput)
            m_hooks.showOutput(st.sOutput, !st.bRun);
    }
    m_dialog->dlg.Unload();
    // A run an error ended has said why: no second box.
    if (!pass.blockFound && !pass.stopped && !pass.unread && st.sErrorEnd.isEmpty())
        vb::MsgBox(EmptyScriptMessage);
    st.bNoShow = false;
    if (!st.bRun)
        return false;
    st.bRun = false;
    return true;
}

void WizardRunner::lineLoop(Pass &pass)
{
    QString line;
    while (!pass.ended) {
        if (stoppedByUser()) {
            m_engine.StopMe();
            pass.stopped = true;
            return;
        }
        if (!pass.rest.takeLine(line)) {
            if (!jumpAtEnd(pass))
                return;
            continue;
        }
        if (pass.inCode)
            codeLine(pass, line);
        else if (pass.inNamedForm)
            namedFormLine(pass, line);
        else if (pass.inForm)
            formLine(pass, line);
        else
            topLine(pass, line);
    }
}

void WizardRunner::topLine(Pass &pass, const QString &line)
{
    const QString head = vb::UCase(trimBlanks(line).left(5));
    if (head != QLatin1String("FILE:"))
        m_dialog->page.registry.clear();
    if (head == QLatin1String("FILE:")) {
        include(pass, line);
    } else if (head == QLatin1String("CODE{")) {
        pass.inCode = true;
        pass.blockFound = true;
        pass.restartText = pass.rest;
        // An If or loop left open is refused before any of the block runs,
        // whichever way its conditions would go.
        if (!m_engine.checkBlocks(codeBlockFragments(pass.rest)))
            pass.ended = true;
    } else if (head == QLatin1String("FORM{")) {
        startPage(pass);
    }
}

// A page line: continuation lines (" _") are joined and the block ends at a
// line holding "}" within its first nine characters.
void WizardRunner::formLine(Pass &pass, const QString &line)
{
    QString joined = trimBlanks(line);
    QString next;
    while (joined.endsWith(QLatin1String(" _")) && pass.rest.takeLine(next))
        joined = joined.chopped(2) + trimBlanks(next);
    const qsizetype brace = joined.indexOf(QLatin1Char('}'));
    if (brace >= 0 && brace < 9)
        endPage(pass, joined);
    else
        pageLine(pass, joined);
}

QString WizardRunner::includePath(const QString &name) const
{
    if (name.indexOf(QLatin1Char('+'), 1) >= 1)
        return m_library.ResolvePath(name);
    // A full path is used unchanged (a native one, or a Windows one as written).
    if (name.startsWith(QLatin1Char('/'))
        || (name.contains(QLatin1Char(':')) && name.contains(QLatin1Char('\\'))))
        return name;
    const QString path = m_library.ResolvePath(QStringLiteral("$PATH+") + name);
    return path.isEmpty() ? m_library.ResolvePath(name) : path;
}

void WizardRunner::include(Pass &pass, const QString &line)
{
    script::EngineState &st = m_engine.state();
    const QString name = trimBlanks(line.mid(line.indexOf(QLatin1Char(':')) + 1));
    const QString path = includePath(name);
    if (path.size() < 2) {
        vb::MsgBox(NotSavedMessage);
        st.bRun = false;
        pass.ended = true;
        return;
    }
    if (pass.includes.size() >= MaxIncludesPerRun) {
        m_engine.endRunOnError(includeChainMessage(pass.includes, path));
        pass.ended = true;
        return;
    }
    pass.includes << path;
    st.scriptName = path;
    const QString text = readInclude(path);
    if (addin::bEditScript) {
        addin::bEditScript = false;
        if (m_hooks.editScript)
            m_hooks.editScript(path, text);
        pass.editMode = true;
        pass.ended = true;
        return;
    }
    // A file that reads as it did before is held once.
    Pass::Included &last = pass.included[path];
    if (last.lines.isEmpty() || last.text != text)
        last = {text, withCrLf(text)};
    pass.rest.push(last.lines);
}

} // namespace workshop
