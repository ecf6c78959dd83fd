#include "scriptcli.h"

#include "dialogbridge.h"
#include "frmdlg.h"
#include "frmresult.h"
#include "libraryfile.h"
#include "runpump.h"
#include "wizardlibrary.h"
#include "wizardrunner.h"

#include <addin/codetext.h>
#include <runtime/app.h>
#include <runtime/clipboard.h>
#include <runtime/prompts.h>
#include <runtime/streamwriter.h>
#include <runtime/textcodec.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>
#include <script/engine.h>
#include <script/errorbox.h>
#include <vbide/host/savecheck.h>
#include <vbide/loadproblems.h>
#include <vbide/projectfiles.h>
#include <vbide/projectnames.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <runtime/strings.h>

namespace workshop {

namespace {

// Where the add-in folder is looked for without --home: beside the program,
// so the usage says it for the program as it lies.
QString candidateFolders(const QString &indent)
{
    return indent + vb::App::PathCandidates().join(QLatin1Char('\n') + indent) + QLatin1Char('\n');
}

QString usage()
{
    return QStringLiteral(
               "usage: tolvan-script [--project FILE [--select [PROJECT.]COMPONENT]] [--home DIR] [--answers FILE] "
               "[--log FILE] [--save] [--pages-on-screen] (SCRIPT | --key KEY)\n"
               "  answers: OK, Cancel, Yes, No, Abort, Retry, Ignore, Edit, TEXT:value; for a dialog page\n"
               "  SET:NAME=value lines, then PAGE:Next, PAGE:Previous, PAGE:Cancel or PAGE:NAME (a page button)\n"
               "  add-in folder: --home DIR, else the one TOLVAN_ADDIN names, else the first that exists of\n"
               "%1"
               "  exit: 0 ran; 1 the run failed: a file there could not be read or saved, or a script\n"
               "  error ended the run; 2 the command line is wrong: an unknown or incomplete option, a\n"
               "  file or folder it names that is not there or is of the other kind, a --select or --key\n"
               "  that names nothing; 130 stopped by Ctrl+C before a file was replaced (nothing saved;\n"
               "  a Ctrl+C while the files are replaced waits until each holds its new text: saved, 0)\n")
        .arg(candidateFolders(QStringLiteral("    ")));
}

QString help()
{
    return QStringLiteral(
               "Runs a wizard file (SCRIPT) or a library item (--key KEY) without the window.\n"
               "  --key KEY       the item whose key is KEY, with or without its braces, in any case\n"
               "  --project FILE  the project (.vbp) or group (.vbg) the wizard works on\n"
               "  --select [PROJECT.]COMPONENT\n"
               "                  the component the wizard sees as selected in the IDE: in a group, one\n"
               "                  of any project, whose project becomes the active one (PROJECT.COMPONENT\n"
               "                  names one that two projects hold; PROJECT is the project's name, its\n"
               "                  project file's name or path, as in FILE.vbp:COMPONENT, a path also as\n"
               "                  the group file names it); without --select the active project is the\n"
               "                  group's startup project\n"
               "  --home DIR      the add-in folder holding LibCode.txt; without it the folder\n"
               "                  TOLVAN_ADDIN names, else the first of these that exists:\n"
               "%1"
               "  --answers FILE  one answer per prompt, in order: OK, Cancel, Yes, No, Abort, Retry,\n"
               "                  Ignore, Edit or TEXT:value; prompts left without one get Cancel (a\n"
               "                  box that offers OK alone gives OK);\n"
               "                  a dialog page takes SET:NAME=value lines, then PAGE:Next, PAGE:Previous,\n"
               "                  PAGE:Cancel or PAGE:NAME (a page button); a page left without one is\n"
               "                  cancelled, a page still up after its button takes the next ones\n"
               "  --log FILE      where each prompt is logged (default: stderr); a file is written whole\n"
               "                  after the run, a device or pipe (/dev/null) as the prompts come (a\n"
               "                  named pipe is waited for until it has a reader, or Ctrl+C)\n"
               "  --save          save the changed project files afterwards, all of them or none; a file\n"
               "                  changed on disk since it was read is not written over; lines with\n"
               "                  characters Windows-1252 cannot hold are asked about (\"Save anyway?\"):\n"
               "                  the next answer OK saves them with \"?\", any other saves nothing\n"
               "  --pages-on-screen  show dialog pages to you instead of answering them (needs a display)\n"
               "  --help          show this text\n"
               "stdout gets the text the wizard put on the clipboard.\n"
               "Exit codes:\n"
               "  0    the wizard ran to its end (and --save saved the project; a Ctrl+C that came while\n"
               "       the files were replaced waited until every file held its new text: \"saved; Ctrl+C\n"
               "       came while the files were replaced ...\" on stderr)\n"
               "  1    the run failed: a file that is there could not be read or saved, or a script\n"
               "       error ended the run (its error box answered Cancel, or an error that ends it\n"
               "       whatever the answer: calls nested too deep, a block left open or crossed), or the\n"
               "       wizard removed a project with unsaved changes: the reason goes to stderr and\n"
               "       --save writes nothing\n"
               "  2    the command line is wrong: an unknown option or one without its value, options\n"
               "       that do not go together, a file or folder it names (or TOLVAN_ADDIN names) that\n"
               "       is not there or is of the other kind, a --select or --key that names nothing\n"
               "  130  Ctrl+C (or Escape on a page on the screen) stopped the run, or stopped the save\n"
               "       before it replaced any file: nothing is saved\n"
               "  143, 129  SIGTERM or SIGHUP: handled as Ctrl+C is (nothing saved before the first file\n"
               "       is replaced, every file saved after), said on stderr, then the program ends by it\n")
        .arg(candidateFolders(QStringLiteral("                    ")));
}

const QString TextAnswer = QStringLiteral("TEXT:");
const QString SetAnswer = QStringLiteral("SET:");
const QString PageAnswer = QStringLiteral("PAGE:");

struct ButtonName {
    const char *name;
    int button;
};
constexpr ButtonName ButtonNames[] = {
    {"OK", vb::vbOK}, {"Cancel", vb::vbCancel}, {"Yes", vb::vbYes}, {"No", vb::vbNo},
    {"Abort", vb::vbAbort}, {"Retry", vb::vbRetry}, {"Ignore", vb::vbIgnore},
};

std::optional<int> buttonOf(const QString &answer)
{
    for (const ButtonName &b : ButtonNames)
        if (answer == QLatin1String(b.name))
            return b.button;
    return std::nullopt;
}

bool isAnswer(const QString &line)
{
    return line.startsWith(TextAnswer) || buttonOf(line) || line == QLatin1String("Edit")
           || (line.startsWith(SetAnswer) && line.indexOf(u'=') > SetAnswer.size())
           || (line.size() > PageAnswer.size() && line.startsWith(PageAnswer));
}

void write(QIODevice &device, const QString &text) { device.write(text.toUtf8()); }

// Answers every prompt of the run from a queue of answer lines and logs it.
class ScriptedAnswers : public vb::PromptHandler, public ResultDialogHandler, public DialogPageHandler {
public:
    ScriptedAnswers(QStringList answers, QIODevice &log, QIODevice &err, bool pagesOnScreen)
        : m_answers(answers.begin(), answers.end()), m_log(log), m_err(err), m_pagesOnScreen(pagesOnScreen)
    {
    }

    // A press that leaves the page up (a failed required-text check, a page
    // button that only raises an event) hands the page the next answers.
    void pageShown(frmDlg &dialog) override
    {
        if (m_pagesOnScreen && onScreen)
            onScreen(dialog.window());
        while (isWaiting(dialog) && answerPage(dialog)) {
        }
    }

    std::function<void(QWidget *)> onScreen; // a page is shown to the user

    int message(const vb::Prompt &prompt) override
    {
        QString answer = next();
        int button = buttonOf(answer).value_or(vb::vbCancel);
        // A box with OK alone can give nothing else: it is logged as what it gave.
        if ((prompt.buttons & 0xF) == vb::vbOKOnly && prompt.captions.size() <= 1) {
            answer = QStringLiteral("OK");
            button = vb::vbOK;
        }
        logPrompt(QStringLiteral("MsgBox"), prompt.title, prompt.text, answer);
        // A script error box not answered OK stops its script.
        if (prompt.title == script::kErrorBoxTitle && button != vb::vbOK && !scriptError)
            scriptError = prompt.text;
        return button;
    }

    std::optional<QString> scriptError; // the first script error that stopped a script

    QString input(const vb::Prompt &prompt) override
    {
        const QString answer = next();
        logPrompt(QStringLiteral("InputBox"), prompt.title, prompt.text, answer);
        if (answer.startsWith(TextAnswer))
            return answer.mid(TextAnswer.size());
        return answer == QLatin1String("OK") ? prompt.defaultText : QString();
    }

    ResultAnswer answer(const QString &caption, const QString &, const QString &text) override
    {
        const QString answer = next();
        logPrompt(QStringLiteral("Result"), caption, text, answer);
        if (answer == QLatin1String("OK"))
            return ResultAnswer::OK;
        return answer == QLatin1String("Edit") ? ResultAnswer::Edit : ResultAnswer::Cancel;
    }

private:
    QString next()
    {
        if (m_answers.empty())
            return QStringLiteral("Cancel");
        QString answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    void logPrompt(const QString &kind, const QString &title, const QString &text, const QString &answer)
    {
        write(m_log, QStringList{kind, logField(title), logField(text), logField(answer)}.join(u'\t')
                         + QLatin1Char('\n'));
    }

    // Up, and not closing itself through CloseDlg's timer.
    static bool isWaiting(frmDlg &dialog)
    {
        return dialog.isDisplayed() && dialog.Visible() && !dialog.tmr.Enabled();
    }

    // Applies the SET: lines that come next, then presses the PAGE: button;
    // with none, cancels the page (or leaves it to the user on screen).
    // True when a button was pressed from the answers.
    bool answerPage(frmDlg &dialog)
    {
        while (!m_answers.empty() && m_answers.front().startsWith(SetAnswer)) {
            const QString answer = next();
            logPrompt(QStringLiteral("Page"), dialog.Caption(), QString(), answer);
            setPageValue(dialog, answer.mid(SetAnswer.size()));
        }
        if (!m_answers.empty() && m_answers.front().startsWith(PageAnswer)) {
            const QString answer = next();
            logPrompt(QStringLiteral("Page"), dialog.Caption(), QString(), answer);
            pressPageButton(dialog, answer.mid(PageAnswer.size()));
            return true;
        }
        if (!m_pagesOnScreen) {
            logPrompt(QStringLiteral("Page"), dialog.Caption(), QString(), QStringLiteral("PAGE:Cancel"));
            dialog.cmdCancel.setValue(true);
        }
        return false;
    }

    void setPageValue(frmDlg &dialog, const QString &assignment)
    {
        const qsizetype eq = assignment.indexOf(u'=');
        const QString name = assignment.left(eq);
        const QString value = assignment.mid(eq + 1);
        forms::Control *control = pageControl(dialog, name);
        auto *check = dynamic_cast<forms::CheckBox *>(control);
        auto *option = dynamic_cast<forms::OptionButton *>(control);
        const std::optional<bool> on = switchValue(value);
        if (!control)
            refuse(assignment, QStringLiteral("no control %1 on the page %2").arg(name, dialog.Caption()));
        else if ((check || option) && !on)
            refuse(assignment, QStringLiteral("a %1 takes True, False, 1 or 0")
                                   .arg(check ? QStringLiteral("check box") : QStringLiteral("option box")));
        else if (!setPageValue(dialog, *control, check, option, on, value))
            refuse(assignment, QStringLiteral("the list %1 holds no item %2").arg(name, value));
    }

    // As the user sets it, so that a control with events raises its event. False when
    // a list holds no such item.
    static bool setPageValue(frmDlg &dialog, forms::Control &control, forms::CheckBox *check,
                             forms::OptionButton *option, std::optional<bool> on, const QString &value)
    {
        bool taken = true;
        vb::ignoringErrors([&] {
            if (check)
                check->setValue(*on ? forms::vbChecked : forms::vbUnchecked);
            else if (option)
                option->setValue(*on);
            else if (auto *codeList = dynamic_cast<controls::ucListBox *>(&control))
                taken = chooseLine(*codeList, value);
            else
                taken = setPageText(dialog, control, value);
        });
        return taken;
    }

    // A code view list: the line that reads as the value becomes its current one.
    static bool chooseLine(controls::ucListBox &list, const QString &value)
    {
        for (int line = 1; line <= list.ListCount(); ++line) {
            if (list.List(line) == value) {
                list.SetStrPos(line);
                if (list.onClick)
                    list.onClick();
                return true;
            }
        }
        return false;
    }

    // A check or option box value as the script reports it: True or False
    // (any case), or 1 or 0.
    static std::optional<bool> switchValue(const QString &value)
    {
        if (value == u'1' || value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (value == u'0' || value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        return std::nullopt;
    }

    static bool setPageText(frmDlg &dialog, forms::Control &control, const QString &value)
    {
        if (auto *list = dynamic_cast<forms::ListControl *>(&control)) {
            for (int i = 0; i < list->ListCount(); ++i)
                if (list->List(i) == value) {
                    list->setProperty(QStringLiteral("ListIndex"), vb::Variant(i));
                    return true;
                }
            return false;
        }
        control.setProperty(QStringLiteral("Text"), vb::Variant(value));
        if (forms::TextBox *editor = multiLineEditor(dialog, control))
            editor->setText(value);
        return true;
    }

    void refuse(const QString &assignment, const QString &why)
    {
        write(m_err, SetAnswer + assignment + QStringLiteral(": ") + why + QLatin1Char('\n'));
    }

    // The visible editor that a multi-line text box's hidden value box lies under.
    static forms::TextBox *multiLineEditor(frmDlg &dialog, const forms::Control &box)
    {
        if (box.Visible())
            return nullptr;
        for (int i : dialog.tbx.indexes())
            if (dialog.tbx(i).Visible() && dialog.tbx(i).Left() == box.Left() && dialog.tbx(i).Top() == box.Top())
                return &dialog.tbx(i);
        return nullptr;
    }

    static void pressPageButton(frmDlg &dialog, const QString &name)
    {
        const QString upper = vb::UCase(name);
        forms::CommandButton *button = upper == QLatin1String("NEXT")       ? &dialog.cmdNext
                                       : upper == QLatin1String("PREVIOUS") ? &dialog.cmdPrev
                                       : upper == QLatin1String("CANCEL")   ? &dialog.cmdCancel
                                                                            : nullptr;
        for (int i : dialog.btn.indexes())
            if (!button && dialog.btn(i).Visible()
                && (dialog.btn(i).Tag() == upper || dialog.btn(i).Tag() == u'(' + upper))
                button = &dialog.btn(i);
        (button && button->Enabled() ? button : &dialog.cmdCancel)->setValue(true);
    }

    std::deque<QString> m_answers;
    QIODevice &m_log;
    QIODevice &m_err; // values a page could not take
    bool m_pagesOnScreen = false;
};

// The bytes of a file the run needs, or nothing with what could not be read
// and why in `error`: "cannot read the script x.txt (it is a folder)".
std::optional<QByteArray> readWhole(const QString &what, const QString &path, QString &error)
{
    vb::FileRead read = vb::readRegularFile(path);
    if (read.error == 0)
        return std::move(read.bytes);
    const QString why = read.error == 53 ? QStringLiteral("no such file") : read.reason;
    error = QStringLiteral("cannot read the %1 %2 (%3)\n").arg(what, path, why);
    return std::nullopt;
}

// The exit code for a file the command line names that cannot be read: a name that
// points at nothing or at a folder is the command line's fault, anything else the run's.
int unreadableExit(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() || info.isDir() ? ScriptCliBadArguments : ScriptCliFailed;
}

// The answer lines of an answers file: blank lines and a final line end
// ignored; nothing, with `error` set, for a line that is no answer.
std::optional<QStringList> parseAnswers(const QString &path, const QByteArray &bytes, QString &error)
{
    QStringList answers;
    for (QString line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        if (!isAnswer(line)) {
            error = QStringLiteral("not an answer in %1: %2\n").arg(path, line);
            return std::nullopt;
        }
        answers << line;
    }
    return answers;
}

// A log named by a device or pipe (/dev/null, a FIFO): written as it comes,
// not replaced.
bool isStream(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isFile() && !info.isDir();
}

// "" when written, else why not.
QString writeLog(const QString &path, const QByteArray &bytes)
{
    try {
        vb::writeFileAtomic(path, bytes);
        return {};
    } catch (const vb::VbError &error) {
        return QStringLiteral("--log: %1\n").arg(error.description());
    }
}

// What Execute is given: Chr(1) and the script's full path, or the key line
// of the item --key names. Nothing when there is none: the reason goes to
// `err` and `code` gets the exit code.
std::optional<QString> runSource(const ScriptCliOptions &options, const WizardLibrary &library, QIODevice &err,
                                 int &code)
{
    code = ScriptCliFailed;
    if (!options.script.isEmpty())
        return QChar(1) + QFileInfo(options.script).absoluteFilePath();
    if (const QString target = library.linkLeadingOut(); !target.isEmpty()) {
        write(err, QStringLiteral("cannot read the library %1 (it is a link to %2, outside the add-in's folder)\n")
                       .arg(library.libraryPath(), target));
        return std::nullopt;
    }
    QString error;
    const std::optional<QByteArray> bytes = readWhole(QStringLiteral("library"), library.libraryPath(), error);
    if (!bytes) {
        write(err, error);
        return std::nullopt;
    }
    if (std::optional<QString> key = itemKeyOf(vb::splitLines(libraryText(*bytes)), options.key))
        return key;
    write(err, QStringLiteral("no item %1 in the library %2\n").arg(options.key, library.libraryPath()));
    code = ScriptCliBadArguments;
    return std::nullopt;
}

// Takes the add-in folder: --home, else the one TOLVAN_ADDIN names, else the
// first that exists beside the program. False, with why on `err`, when none is.
bool chooseAddInFolder(const ScriptCliOptions &options, QIODevice &err)
{
    const vb::App::PathChoice choice =
        vb::App::choosePath(options.home, options.homeVariable, QStringLiteral("--home"));
    if (choice.message.isEmpty())
        return true;
    write(err, choice.message + QLatin1Char('\n'));
    return false;
}

// A project file the command line names that is not there, or is a folder: one line.
bool projectNamed(const QString &path, QIODevice &err)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return true;
    write(err, QStringLiteral("cannot read the project %1 (%2)\n")
                   .arg(path, info.exists() ? QStringLiteral("it is a folder") : QStringLiteral("no such file")));
    return false;
}

bool loadProject(vbide::VBE &vbe, const QString &path, QIODevice &err)
{
    // What a save cut off earlier left is put right first, and said.
    const QList<vbide::LoadMessage> found = vbide::finishCutOffSaves(path);
    const bool loaded = vbide::loadProjectOrGroup(vbe, path);
    for (const vbide::LoadMessage &m : vbide::notSaidAgain(found, vbe.loadMessages) + vbe.loadMessages)
        write(err, m.toString() + QLatin1Char('\n'));
    if (!loaded) {
        write(err, QStringLiteral("cannot read the project %1\n").arg(path));
        return false;
    }
    // A component left out would fail the wizard later with no word of why.
    if (std::any_of(vbe.loadMessages.cbegin(), vbe.loadMessages.cend(), vbide::namesUnreadableFile)) {
        write(err, QStringLiteral("cannot read the project %1 whole: a file it names cannot be read (said above); "
                                  "nothing was run\n")
                       .arg(path));
        return false;
    }
    return true;
}

// Where PROJECT ends in PROJECT.COMPONENT or PROJECT:COMPONENT: the last "."
// or ":" (a component's name holds neither; a project file's name may); -1
// for a bare COMPONENT.
qsizetype projectEnd(const QString &name)
{
    return std::max(name.lastIndexOf(u'.'), name.lastIndexOf(u':'));
}

// The components named COMPONENT in any open project, or PROJECT.COMPONENT in
// the project PROJECT names: by its name, its project file's name or path.
std::vector<vbide::VBComponent *> componentsNamed(vbide::VBE &vbe, const QString &name)
{
    const qsizetype end = projectEnd(name);
    const QString component = name.mid(end + 1);
    std::vector<vbide::VBProject *> projects;
    if (end < 0) {
        for (int i = 1; i <= vbe.VBProjects().Count(); ++i)
            projects.push_back(vbe.VBProjects().Item(i));
    } else {
        projects = vbide::projectsNamed(vbe.VBProjects(), name.left(end));
    }
    std::vector<vbide::VBComponent *> found;
    for (vbide::VBProject *p : projects)
        if (vbide::VBComponent *c = p->VBComponents().find(component))
            found.push_back(c);
    return found;
}

// The name that chooses the component and no other: PROJECT.COMPONENT, or,
// where two projects bear one name, PROJECTFILE:COMPONENT.
QString distinctComponentName(vbide::VBE &vbe, const vbide::VBComponent &c)
{
    const vbide::VBProject &project = *c.project();
    const QString shown = vbide::distinctProjectName(vbe.VBProjects(), project);
    return shown + QChar(shown == project.Name() ? u'.' : u':') + c.Name();
}

// The names that choose each component named COMPONENT in any open project.
QStringList namesThatWork(vbide::VBE &vbe, const QString &component)
{
    QStringList named;
    for (int i = 1; i <= vbe.VBProjects().Count(); ++i)
        if (const vbide::VBComponent *c = vbe.VBProjects().Item(i)->VBComponents().find(component))
            named << distinctComponentName(vbe, *c);
    return named;
}

// Why nothing of that name was found, with the names that would choose one.
QString noComponentMessage(vbide::VBE &vbe, const QString &name)
{
    const qsizetype end = projectEnd(name);
    const QString component = name.mid(end + 1);
    const QStringList named = namesThatWork(vbe, component);
    const QString where = vbe.VBProjects().Count() > 1 ? QStringLiteral("any project of the group")
                                                        : QStringLiteral("the project");
    if (end >= 0 && vbide::projectsNamed(vbe.VBProjects(), name.left(end)).empty()) {
        QStringList projects;
        for (int i = 1; i <= vbe.VBProjects().Count(); ++i)
            projects << vbide::distinctProjectName(vbe.VBProjects(), *vbe.VBProjects().Item(i));
        const QString found = named.isEmpty() ? QStringLiteral("no project has a component %1; the projects are %2")
                                                    .arg(component, projects.join(QLatin1String(", ")))
                                              : QStringLiteral("name one of %1").arg(named.join(QLatin1String(", ")));
        return QStringLiteral("no open project is named %1: %2\n").arg(name.left(end), found);
    }
    if (named.isEmpty())
        return QStringLiteral("no component %1 in %2\n").arg(name, where);
    return QStringLiteral("no component %1 in %2: name one of %3\n")
        .arg(name, end >= 0 ? QStringLiteral("the project %1").arg(name.left(end)) : where,
             named.join(QLatin1String(", ")));
}

// Selects a component of any project of the group, as a click in the project
// explorer does: its project becomes the active one. A name that two projects
// hold is refused, with the names that tell them apart.
bool selectComponent(vbide::VBE &vbe, const QString &name, QIODevice &err)
{
    const std::vector<vbide::VBComponent *> found = componentsNamed(vbe, name);
    if (found.empty()) {
        write(err, noComponentMessage(vbe, name));
        return false;
    }
    if (found.size() > 1) {
        QStringList named;
        for (const vbide::VBComponent *c : found)
            named << distinctComponentName(vbe, *c);
        write(err, QStringLiteral("the component %1 is in more than one project: name one of %2\n")
                       .arg(name, named.join(QLatin1String(", "))));
        return false;
    }
    vbe.setSelectedVBComponent(found.front());
    return true;
}

// Saves every project; the exit code. A Ctrl+C that comes before the first file is
// replaced saves nothing; one that comes while they are replaced waits until every file
// holds its new text, and is said.
int saveProjects(vbide::VBE &vbe, const InterruptCheck &interrupted, const InterruptName &interruptName, QIODevice &err)
{
    const auto stop = [&interruptName] {
        const QString name = interruptName ? interruptName() : QString();
        return name.isEmpty() ? QStringLiteral("Ctrl+C") : name;
    };
    vbide::SaveOptions options;
    options.stopRequested = interrupted;
    if (const QString changed = vbide::groupChangedOnDisk(vbe.VBProjects()); !changed.isEmpty()) {
        write(err, QStringLiteral("nothing was saved: changed on disk since it was read: %1\n").arg(changed));
        return ScriptCliFailed;
    }
    QStringList afterwards; // what failed once every file was replaced
    try {
        std::vector<vbide::VBProject *> projects;
        for (int i = 1; i <= vbe.VBProjects().Count(); ++i)
            projects.push_back(vbe.VBProjects().Item(i));
        const vbide::SaveResult saved = vbide::saveProjects(projects, options);
        if (saved.stopped) {
            write(err, QStringLiteral("the save was stopped by %1 before it replaced any file; nothing was saved\n").arg(stop()));
            return ScriptCliStopped;
        }
        afterwards = saved.afterwards;
    } catch (const std::exception &error) {
        // One prefix, then the cause: the save's own "Nothing was saved: " is not said twice.
        const QString what = QString::fromUtf8(error.what());
        const QLatin1StringView nothing("Nothing was saved: ");
        write(err, what.startsWith(nothing) ? QStringLiteral("nothing was saved: ") + what.mid(nothing.size()) + u'\n'
                                            : QStringLiteral("cannot save the project: %1\n").arg(what));
        return ScriptCliFailed;
    }
    // A project the wizard removed leaves the group file.
    try {
        vbide::saveGroupFile(vbe.VBProjects());
    } catch (const std::exception &error) {
        const QString saved = vbe.VBProjects().Count() > 0 ? QStringLiteral("the projects' files were saved; the group file was not")
                                                           : QStringLiteral("nothing was saved");
        write(err, QStringLiteral("%1: %2\n").arg(saved, QString::fromUtf8(error.what())));
        return ScriptCliFailed;
    }
    if (interrupted && interrupted())
        write(err, QStringLiteral("saved; %1 came while the files were replaced and waited until every file "
                                  "held its new text\n")
                       .arg(stop()));
    if (!afterwards.isEmpty()) {
        write(err, QStringLiteral("saved, but %1\n").arg(afterwards.join(QStringLiteral("; "))));
        return ScriptCliFailed;
    }
    return ScriptCliRan;
}

// Lines with NUL, which would make a file unreadable, are refused; lines with
// characters Windows-1252 cannot hold are asked about as the IDE asks ("Save
// anyway?"); true when there are none or the answer is OK, else the lines go to
// `err` and nothing may be saved.
bool savesEveryCharacter(vbide::VBE &vbe, QIODevice &err)
{
    if (const std::vector<vbide::UnstorableLine> refused = vbide::unreadableLines(vbe); !refused.empty()) {
        QString list = vbide::unreadableList(refused);
        write(err, QStringLiteral("nothing was saved: these lines hold the character NUL (Chr(0), shown as <NUL>), "
                                  "and a file with it does not load again:\n  %1\n")
                       .arg(list.replace(u'\n', QLatin1String("\n  "))));
        return false;
    }
    const std::vector<vbide::UnstorableLine> lines = vbide::unstorableLines(vbe);
    if (vbide::saveAnywayAnswered(lines))
        return true;
    QString list = vbide::unstorableList(lines);
    write(err, QStringLiteral("nothing was saved: \"Save anyway?\" was not answered OK, and these lines hold "
                              "characters that Windows-1252 cannot store (each would be saved as \"?\"):\n  %1\n")
                   .arg(list.replace(u'\n', QLatin1String("\n  "))));
    return false;
}

// What ended a run early; nothing when it ran to its end.
struct RunEnd {
    bool stopped = false;
    std::optional<QString> failure;
    bool scriptError = false; // the failure came through the script error box
};

// Stops the run when Escape is pressed on a page shown on the screen, as
// Ctrl+C does; the page's Cancel button still only cancels its page.
class EscapeStopsRun : public QObject {
public:
    explicit EscapeStopsRun(RunPump &pump) : m_pump(pump) { QCoreApplication::instance()->installEventFilter(this); }
    ~EscapeStopsRun() override { QCoreApplication::instance()->removeEventFilter(this); }
    EscapeStopsRun(const EscapeStopsRun &) = delete;
    EscapeStopsRun &operator=(const EscapeStopsRun &) = delete;

    void pageShown(QWidget *window) { m_page = window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!m_page || !m_page->isVisible() || !widget || widget->window() != m_page)
            return false;
        m_pump.requestStop();
        return true;
    }

private:
    RunPump &m_pump;
    QPointer<QWidget> m_page;
};

// Runs the item or file; the text for stdout.
QString runWizard(const QString &st0, WizardLibrary &library, vbide::VBE &vbe, RunPump &pump,
                  const InterruptCheck &interrupted, RunEnd &end)
{
    pump.setStopSource(interrupted);
    script::Engine engine;
    connectEngineToLibrary(engine.hooks(), library, &pump);
    engine.hooks().pumpEvents = [&pump] { pump.round(); };
    RunnerHooks hooks;
    hooks.pump = &pump;
    hooks.runFailed = [&end](const QString &description) {
        if (!end.failure)
            end.failure = description;
    };
    WizardRunner runner(engine, library, hooks);
    vb::Clipboard::Clear();
    const QString result = library.Execute(st0, &vbe, runner);
    end.stopped = pump.stopRequested() || (interrupted && interrupted());
    // An error that ends the run whatever its box's answer (too deep a
    // nesting, a block left open) fails it even when answered OK.
    if (const QString &ended = engine.state().sErrorEnd; !ended.isEmpty() && !end.failure) {
        end.failure = ended;
        end.scriptError = true;
    }
    if (!result.isEmpty() && result != GoodThing)
        return result;
    return vb::Clipboard::GetText();
}

// Why nothing was saved after a run that did not reach its end; 0 when it did.
int reportRunEnd(const RunEnd &end, bool save, QIODevice &err)
{
    const QString nothingSaved = save ? QStringLiteral("; nothing was saved") : QString();
    if (end.stopped) {
        write(err, QStringLiteral("the run was stopped before its end%1\n").arg(nothingSaved));
        return ScriptCliStopped;
    }
    if (end.failure) {
        QString text = end.failure->trimmed();
        text.remove(QChar(1)); // the label mark of a listed label
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        write(err, QStringLiteral("the run ended on %1%2:\n  %3\n")
                       .arg(end.scriptError ? QStringLiteral("a script error") : QStringLiteral("an error"),
                            nothingSaved, text.replace(u'\n', QLatin1String("\n  "))));
        return ScriptCliFailed;
    }
    return ScriptCliRan;
}

std::optional<QString> optionValue(const QStringList &args, int &i, QString &error)
{
    if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
        error = QStringLiteral("%1 needs a value\n").arg(args[i]);
        return std::nullopt;
    }
    return args[++i];
}

} // namespace

QString logField(const QString &text)
{
    QString field = text;
    field.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    field.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    field.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    field.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return field;
}

std::optional<ScriptCliOptions> parseScriptCli(const QStringList &args, QString &error)
{
    ScriptCliOptions o;
    const QList<std::pair<QString, QString *>> valued = {
        {QStringLiteral("--project"), &o.project}, {QStringLiteral("--select"), &o.select},
        {QStringLiteral("--home"), &o.home},
        {QStringLiteral("--answers"), &o.answers}, {QStringLiteral("--log"), &o.log},
        {QStringLiteral("--key"), &o.key},
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const auto option = std::find_if(valued.begin(), valued.end(), [&](const auto &v) { return v.first == a; });
        if (option != valued.end()) {
            const std::optional<QString> value = optionValue(args, i, error);
            if (!value)
                return std::nullopt;
            *option->second = *value;
        } else if (a == QLatin1String("--save")) {
            o.save = true;
        } else if (a == QLatin1String("--pages-on-screen")) {
            o.pagesOnScreen = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
            return o;
        } else if (a.startsWith(QLatin1String("--")) || !o.script.isEmpty()) {
            error = QStringLiteral("unexpected argument %1\n").arg(a);
            return std::nullopt;
        } else {
            o.script = a;
        }
    }
    if (o.script.isEmpty() == o.key.isEmpty()) {
        error = QStringLiteral("give either a SCRIPT or --key KEY\n");
        return std::nullopt;
    }
    if (o.save && o.project.isEmpty()) {
        error = QStringLiteral("--save needs --project\n");
        return std::nullopt;
    }
    if (!o.select.isEmpty() && o.project.isEmpty()) {
        error = QStringLiteral("--select needs --project\n");
        return std::nullopt;
    }
    return o;
}

int runScriptCli(const ScriptCliOptions &options, QIODevice &out, QIODevice &err,
                 const InterruptCheck &interrupted, const InterruptName &interruptName)
{
    QString error;
    std::optional<QStringList> answers = QStringList{};
    if (!options.answers.isEmpty()) {
        const std::optional<QByteArray> bytes = readWhole(QStringLiteral("answers file"), options.answers, error);
        if (!bytes) {
            write(err, error);
            return unreadableExit(options.answers);
        }
        answers = parseAnswers(options.answers, *bytes, error);
        if (!answers) {
            write(err, error);
            return ScriptCliBadArguments;
        }
    }
    // A log file is kept in memory and written whole after the run; an empty
    // one first, so that a log that cannot be written stops the run at once.
    // A device or pipe takes the prompts as they come; a named pipe is waited
    // for until it has a reader, Ctrl+C ending the wait.
    QBuffer logFile;
    logFile.open(QIODevice::WriteOnly);
    vb::StreamWriter logStream(interrupted);
    const bool streamed = isStream(options.log);
    if (error.isEmpty() && streamed) {
        const vb::StreamWriter::Opened opened = logStream.openPath(options.log);
        if (opened == vb::StreamWriter::Opened::GaveUp) {
            write(err, QStringLiteral("the run was stopped before it began: the log %1 had no reader\n")
                           .arg(options.log));
            return ScriptCliStopped;
        }
        if (opened == vb::StreamWriter::Opened::Failed)
            error = QStringLiteral("cannot write the log %1: %2\n").arg(options.log, logStream.errorString());
    } else if (error.isEmpty() && !options.log.isEmpty()) {
        error = writeLog(options.log, {});
    }
    if (!error.isEmpty()) {
        write(err, error);
        // A log in a folder that is not there, or named by a folder, is the command line's fault.
        const QFileInfo log(options.log);
        return log.isDir() || !log.absoluteDir().exists() ? ScriptCliBadArguments : ScriptCliFailed;
    }
    if (!options.script.isEmpty() && !readWhole(QStringLiteral("script"), options.script, error)) {
        write(err, error);
        return unreadableExit(options.script);
    }
    if (!options.project.isEmpty() && !projectNamed(options.project, err))
        return ScriptCliBadArguments;
    if (!chooseAddInFolder(options, err))
        return options.home.isEmpty() && options.homeVariable.isEmpty() ? ScriptCliFailed : ScriptCliBadArguments;
    WizardLibrary library(vb::App::Path());
    vbide::VBE vbe;
    int noSource = ScriptCliFailed;
    const std::optional<QString> st0 = runSource(options, library, err, noSource);
    if (!st0)
        return noSource;
    if (!options.project.isEmpty() && !loadProject(vbe, options.project, err))
        return ScriptCliFailed;
    // A --select that chooses no one component is a bad argument.
    if (!options.select.isEmpty() && !selectComponent(vbe, options.select, err))
        return ScriptCliBadArguments;
    // A project the wizard removes goes with its unsaved changes; a save would miss them.
    QStringList dropped;
    vbe.VBProjects().removalCheck = [&dropped, &vbe](vbide::VBProject &project) {
        if (const QStringList files = vbide::unsavedFiles(project); !files.isEmpty())
            dropped << QStringLiteral("%1 (%2)").arg(vbide::distinctProjectName(vbe.VBProjects(), project),
                                                     files.join(QLatin1String(", ")));
        return true;
    };
    QIODevice &log = options.log.isEmpty() ? err : streamed ? static_cast<QIODevice &>(logStream) : logFile;
    ScriptedAnswers handler(*answers, log, err, options.pagesOnScreen);
    vb::ScopedPromptHandler prompts(handler);
    ScopedResultDialogHandler results(handler);
    ScopedDialogPageHandler pages(handler);
    RunPump pump;
    std::optional<EscapeStopsRun> escape;
    if (options.pagesOnScreen) {
        escape.emplace(pump);
        handler.onScreen = [&escape](QWidget *page) { escape->pageShown(page); };
    }
    RunEnd end;
    write(out, runWizard(*st0, library, vbe, pump, interrupted, end));
    if (!end.failure && handler.scriptError) {
        end.failure = handler.scriptError;
        end.scriptError = true;
    }
    // Asked before the log is written, so that the log holds the answer.
    const bool saving = options.save && !end.stopped && !end.failure && savesEveryCharacter(vbe, err);
    if (!options.log.isEmpty() && !streamed) {
        if (const QString failed = writeLog(options.log, logFile.data()); !failed.isEmpty()) {
            write(err, failed);
            return ScriptCliFailed;
        }
    }
    if (const int code = reportRunEnd(end, options.save, err); code != ScriptCliRan)
        return code;
    if (options.save && !dropped.isEmpty()) {
        write(err, QStringLiteral("nothing was saved: the wizard removed projects with changes that were not saved, "
                                  "and a save would leave them out:\n  %1\n")
                       .arg(dropped.join(QLatin1String("\n  "))));
        return ScriptCliFailed;
    }
    if (options.save)
        return saving ? saveProjects(vbe, interrupted, interruptName, err) : ScriptCliFailed;
    return interrupted && interrupted() ? ScriptCliStopped : ScriptCliRan;
}

int scriptCliMain(const QStringList &args, QIODevice &out, QIODevice &err, const InterruptCheck &interrupted,
                  const InterruptName &interruptName)
{
    QString error;
    const std::optional<ScriptCliOptions> options = parseScriptCli(args, error);
    if (!options) {
        write(err, error + usage());
        return ScriptCliBadArguments;
    }
    if (options->help) {
        write(out, usage() + help());
        return ScriptCliRan;
    }
    ScriptCliOptions run = *options;
    run.homeVariable = qEnvironmentVariable("TOLVAN_ADDIN");
    return runScriptCli(run, out, err, interrupted, interruptName);
}

} // namespace workshop
