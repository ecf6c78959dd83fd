#include "fuzzsupport.h"

#include <runtime/app.h>
#include <runtime/prompts.h>
#include <runtime/sandbox.h>
#include <runtime/textcodec.h>
#include <win/shell.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {
namespace {

constexpr int kOkAnswers = 40;

class AnswerAll : public vb::PromptHandler {
public:
    int message(const vb::Prompt &) override { return ++shown <= kOkAnswers ? vb::vbOK : vb::vbCancel; }
    QString input(const vb::Prompt &) override { return {}; }
    int shown = 0;
};

// Files go to memory where it can: every write is flushed to the disk.
QString scratchTemplate()
{
    const QString shm = QStringLiteral("/dev/shm");
    return (QFileInfo(shm).isDir() ? shm : QDir::tempPath()) + QStringLiteral("/tolvan-fuzz-sandbox-XXXXXX");
}

// The user's folders a run may write (records and copies of saves, settings, Qt's runtime
// and caches) lie in the sandbox, never in the developer's own home.
const char *const kHomeFolders[][2] = {
    {"HOME", "home"},
    {"XDG_CONFIG_HOME", "home/.config"},
    {"XDG_STATE_HOME", "home/.local/state"},
    {"XDG_DATA_HOME", "home/.local/share"},
    {"XDG_CACHE_HOME", "home/.cache"},
    {"XDG_RUNTIME_DIR", "home/runtime"},
};

void makeHomeFolders(const QString &root)
{
    for (const auto &[variable, folder] : kHomeFolders) {
        const QString path = root + u'/' + QLatin1String(folder);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// Before anything runs: every variable names a folder in the sandbox.
void confineHome(const QString &root)
{
    makeHomeFolders(root);
    for (const auto &[variable, folder] : kHomeFolders)
        qputenv(variable, QFile::encodeName(root + u'/' + QLatin1String(folder)));
}

struct Confines {
    explicit Confines(const QString &root) : sandbox(root) {}
    vb::FileSandbox sandbox;
    win::ProgramRecorder recorder;
    win::ScopedProgramStarter starter{recorder};
    AnswerAll answers;
    vb::ScopedPromptHandler prompts{answers};
};

Confines *g_confines = nullptr;

} // namespace

QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString textOf(const uint8_t *data, size_t size) { return vb::decode1252(bytesOf(data, size)); }

void setUpApplication()
{
    // Lives for the whole fuzzing process, as libFuzzer never returns to main;
    // the sandbox folder goes with the static objects at exit.
    static int argc = 1;
    static char name[] = "tolvan-fuzz";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir folder{scratchTemplate()};
    // The links in the folder's path resolved, as the sandbox judges paths.
    const QString root = QFileInfo(folder.path()).canonicalFilePath();
    confineHome(root);
    static QApplication app(argc, argv);
    static Confines confines{root};
    g_confines = &confines;
    vb::App::setPath(confines.sandbox.root());
    freshSandbox();
}

void startInput()
{
    g_confines->recorder.requests.clear();
    g_confines->answers.shown = 0;
}

QString sandboxFolder() { return g_confines->sandbox.root(); }

QString freshSandbox()
{
    startInput();
    const vb::FileSandbox &sandbox = g_confines->sandbox;
    sandbox.clear();
    QDir(sandbox.root()).mkpath(QStringLiteral("WorkShop"));
    makeHomeFolders(sandbox.root());
    return sandbox.root();
}

win::ProgramRecorder &recorder() { return g_confines->recorder; }

void require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: property broken: %s\n", what);
    std::abort();
}

} // namespace fuzz
