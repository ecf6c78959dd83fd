#include "scriptcli.h"

#include "frmresult.h"
#include "libraryfile.h"
#include "wizardlibrary.h"
#include "wizardrunner.h"

#include <addin/codetext.h>
#include <runtime/app.h>
#include <runtime/clipboard.h>
#include <runtime/prompts.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>
#include <script/engine.h>
#include <vbide/projectfiles.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <deque>

namespace workshop {

namespace {

const QString Usage = QStringLiteral(
    "usage: tolvan-script [--project FILE] [--home DIR] [--answers FILE] [--log FILE] [--save] "
    "(SCRIPT | --key KEY)\n");

const QString TextAnswer = QStringLiteral("TEXT:");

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
    return line.startsWith(TextAnswer) || buttonOf(line) || line == QLatin1String("Edit");
}

void write(QIODevice &device, const QString &text) { device.write(text.toUtf8()); }

// Answers every prompt of the run from a queue of answer lines and logs it.
class ScriptedAnswers : public vb::PromptHandler, public ResultDialogHandler {
public:
    ScriptedAnswers(QStringList answers, QIODevice &log)
        : m_answers(answers.begin(), answers.end()), m_log(log)
    {
    }

    int message(const vb::Prompt &prompt) override
    {
        const QString answer = next();
        const int button = buttonOf(answer).value_or(vb::vbCancel);
        logPrompt(QStringLiteral("MsgBox"), prompt.title, prompt.text, answer);
        return button;
    }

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

    std::deque<QString> m_answers;
    QIODevice &m_log;
};

// The answer lines of a file: blank lines and a final line end ignored.
std::optional<QStringList> readAnswers(const QString &path, QString &error)
{
    if (path.isEmpty())
        return QStringList{};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the answers file %1\n").arg(path);
        return std::nullopt;
    }
    QStringList answers;
    for (QString line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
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

bool writeLog(const QString &path, const QByteArray &bytes)
{
    try {
        vb::writeFileAtomic(path, bytes);
        return true;
    } catch (const vb::VbError &) {
        return false;
    }
}

bool isReadableFile(const QString &path)
{
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
}

// Whether the run's source can be read; the reason goes to `err` if not.
bool checkSource(const ScriptCliOptions &options, const WizardLibrary &library, QIODevice &err)
{
    if (!options.script.isEmpty()) {
        if (isReadableFile(options.script))
            return true;
        write(err, QStringLiteral("cannot read the script %1\n").arg(options.script));
        return false;
    }
    QStringList lines;
    try {
        lines = vb::readLines(library.libraryPath());
    } catch (const std::exception &) {
        write(err, QStringLiteral("cannot read the library %1\n").arg(library.libraryPath()));
        return false;
    }
    if (findItem(lines, options.key).found)
        return true;
    write(err, QStringLiteral("no item %1 in the library %2\n").arg(options.key, library.libraryPath()));
    return false;
}

bool loadProject(vbide::VBE &vbe, const QString &path, QIODevice &err)
{
    const bool loaded = vbide::loadProjectOrGroup(vbe, path);
    for (const vbide::LoadMessage &m : vbe.loadMessages)
        write(err, m.toString() + QLatin1Char('\n'));
    if (!loaded)
        write(err, QStringLiteral("cannot read the project %1\n").arg(path));
    return loaded;
}

bool saveProjects(vbide::VBE &vbe, QIODevice &err)
{
    try {
        for (int i = 1; i <= vbe.VBProjects().Count(); ++i)
            vbide::saveProject(*vbe.VBProjects().Item(i));
        return true;
    } catch (const std::exception &error) {
        write(err, QStringLiteral("cannot save the project: %1\n").arg(QString::fromUtf8(error.what())));
        return false;
    }
}

// INPUTBOX over the prompt service where the engine has none of its own.
void addInputBox(script::Engine &engine)
{
    if (engine.hasBuiltin(QStringLiteral("INPUTBOX(")))
        return;
    engine.registerBuiltin(QStringLiteral("INPUTBOX("), script::ArgForm::List,
                           [](script::Engine &, const QStringList &args) {
                               return std::optional<QString>(
                                   vb::InputBox(args.value(0), args.value(1), args.value(2)));
                           });
}

// Runs the item or file; the text for stdout.
QString runWizard(const ScriptCliOptions &options, WizardLibrary &library, vbide::VBE &vbe)
{
    script::Engine engine;
    connectEngineToLibrary(engine.hooks(), library);
    addInputBox(engine);
    WizardRunner runner(engine, library);
    vb::Clipboard::Clear();
    const QString st0 = options.script.isEmpty()
                            ? options.key
                            : QChar(1) + QFileInfo(options.script).absoluteFilePath();
    const QString result = library.Execute(st0, &vbe, runner);
    if (!result.isEmpty() && result != GoodThing)
        return result;
    return vb::Clipboard::GetText();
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
        {QStringLiteral("--project"), &o.project}, {QStringLiteral("--home"), &o.home},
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
    return o;
}

int runScriptCli(const ScriptCliOptions &options, QIODevice &out, QIODevice &err)
{
    QString error;
    const std::optional<QStringList> answers = readAnswers(options.answers, error);
    // The log is kept in memory and written whole after the run; an empty
    // one first, so that a log that cannot be written stops the run at once.
    QBuffer logFile;
    logFile.open(QIODevice::WriteOnly);
    if (!options.log.isEmpty() && error.isEmpty() && !writeLog(options.log, {}))
        error = QStringLiteral("cannot write the log %1\n").arg(options.log);
    if (!error.isEmpty()) {
        write(err, error);
        return ScriptCliBadArguments;
    }
    if (!options.home.isEmpty())
        vb::App::setPath(options.home);
    WizardLibrary library(vb::App::Path());
    vbide::VBE vbe;
    if (!checkSource(options, library, err)
        || (!options.project.isEmpty() && !loadProject(vbe, options.project, err)))
        return ScriptCliUnreadable;
    ScriptedAnswers handler(*answers, options.log.isEmpty() ? err : logFile);
    vb::ScopedPromptHandler prompts(handler);
    ScopedResultDialogHandler results(handler);
    write(out, runWizard(options, library, vbe));
    if (!options.log.isEmpty() && !writeLog(options.log, logFile.data())) {
        write(err, QStringLiteral("cannot write the log %1\n").arg(options.log));
        return ScriptCliUnreadable;
    }
    if (options.save && !saveProjects(vbe, err))
        return ScriptCliUnreadable;
    return ScriptCliRan;
}

int scriptCliMain(const QStringList &args, QIODevice &out, QIODevice &err)
{
    QString error;
    const std::optional<ScriptCliOptions> options = parseScriptCli(args, error);
    if (!options) {
        write(err, error + Usage);
        return ScriptCliBadArguments;
    }
    return runScriptCli(*options, out, err);
}

} // namespace workshop
