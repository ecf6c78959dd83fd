#pragma once
// The wizard script runner (RunScript in normal mode): reads a script top to
// bottom. Outside blocks only "FILE:" (include), "CODE{" (the template block)
// and "FORM{" lines count. Inside CODE{ template lines go to the output and
// <% ... %> fragments go to the engine's RunCode, with the jump protocol that
// lets a GOTO reach a label in another fragment. FORM{ pages are built on
// the script dialog and shown one after another (Next, Previous, Cancel);
// named FORM pages are stored for SHOW and NOSHOW (show mode). Edit mode is
// left to a hook.
#include <workshop/scriptrunner.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace script {
class Engine;
struct EngineHooks;
} // namespace script

class QWidget;

namespace workshop {

class RunPump;
class RestText;
class WizardLibrary;
struct DialogSession;
class PageBuilder;

inline constexpr int MaxIncludesPerRun = 64;
inline constexpr int MaxChainedRuns = 200; // runs one RUN after another, as SCRIPTRUN nests

struct RunnerHooks {
    // End of a run without the exit flag: the output for the workshop code
    // view; `focus` tells whether the view gets the focus.
    std::function<void(const QString &output, bool focus)> showOutput;
    // An include read while bEditScript is set: open it in the editor.
    std::function<void(const QString &path, const QString &text)> editScript;
    // End of a run after SETSELSTART: focus the workshop editor.
    std::function<void()> focusEditor;
    // An unexpected error ended the run (its description was shown).
    std::function<void(const QString &description)> runFailed;
    // Keeps the windows alive during a run and brings the user's stop; none:
    // the run cannot be stopped from outside.
    RunPump *pump = nullptr;
    // The owner's controls whose clicks stop a run (the workshop's Close).
    std::function<bool(const QWidget *)> stopControl;
};

// Engine hooks that a workshop engine needs of the library and the workshop:
// $PATH/$TVPATH, $APPPATH, the IDE object of the run, the add-in's wizard
// parameter variable, and the text result dialog for STOP and STOPEX. A
// wizard that SCRIPTRUN starts stops with the run that started it (`pump`).
void connectEngineToLibrary(script::EngineHooks &hooks, const WizardLibrary &library,
                            RunPump *pump = nullptr);

class WizardRunner : public ScriptRunner {
public:
    WizardRunner(script::Engine &engine, WizardLibrary &library, RunnerHooks hooks = {});
    ~WizardRunner() override;

    // A normal-mode run of a copy of `script`. Refused (false) while a run
    // of this engine is on the stack.
    bool RunScript(const QString &script);
    QString sMenuText() const { return m_menuText; }

    void prepareExecute() override;
    void setExitFlag(bool on) override;
    void setParams(const QString &params) override;
    void clearMenuText() override { m_menuText.clear(); }
    void runScript(const QString &script) override { RunScript(script); }
    QString output() const override;
    QString menuText() const override { return m_menuText; }

    // Show mode (SHOW, NOSHOW, SHOW(): one page, a FORM{ text or a stored
    // form's name; the page result goes to the result register.
    void showPage(const QString &text, bool noShow);
    // The dialog side: the form, the named form store, the page state.
    DialogSession &dialog() { return *m_dialog; }
    // Ends the run at its next statement; a page on the screen is cancelled.
    void stop();

    // The code of each fragment of a script's first CODE{ block, in order
    // (FILE: lines not followed): what is checked for blocks left open
    // before the block runs.
    static QStringList codeBlockPieces(const QString &script);

private:
    struct Pass;
    struct Fragment;

    bool runOnce(const QString &script); // true: RUN asked for another run
    bool stoppedByUser();
    bool isStopControl(const QWidget *w) const;
    void resetEngine();
    void readCommonBlock();
    void runFailed(const std::exception &error);
    bool endOfRun(const Pass &pass);
    void lineLoop(Pass &pass);
    void topLine(Pass &pass, const QString &line);
    void formLine(Pass &pass, const QString &line);
    void include(Pass &pass, const QString &line);
    QString includePath(const QString &name) const;
    void codeLine(Pass &pass, QString line);
    bool runOneLineFragment(Pass &pass, QString &line);
    bool readFragment(Pass &pass, const QString &first, Fragment &fragment);
    enum class FragmentRead { Whole, OutOfLines, BlockEnd };
    static FragmentRead readFragmentLines(RestText &rest, const QString &first, Fragment &fragment,
                                          const std::function<void(const QString &)> &codeLine);
    static QStringList codeBlockFragments(RestText rest);
    bool runFragment(Pass &pass, const Fragment &fragment);
    bool jumpAtEnd(Pass &pass);
    void restart(Pass &pass);
    void reportMissingLabel();
    // wizardrunner_pages.cpp
    void startPage(Pass &pass);
    void pageLine(Pass &pass, const QString &joined);
    void namedFormLine(Pass &pass, const QString &line);
    void endPage(Pass &pass, const QString &closingLine);
    void layoutPage();
    bool isLastPage(const Pass &pass) const;
    QString displayPage(const QString &closingLine);
    void actOnResult(Pass &pass, const QString &result);
    void finishShownPage(Pass &pass, const QString &result);
    bool showModeText(QString &text);
    void registerDialogStatements();
    QString picturePath(const QString &line) const;

    script::Engine &m_engine;
    WizardLibrary &m_library;
    RunnerHooks m_hooks;
    QString m_menuText;
    std::unique_ptr<DialogSession> m_dialog;
    std::unique_ptr<PageBuilder> m_builder;
    int m_linesSinceRound = 0; // script lines read since the pump last had a round
};

} // namespace workshop
