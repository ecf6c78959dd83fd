#pragma once
// Shell services: open a document with the desktop's default handler, and
// start a program without a shell, its command line split by Windows' rules,
// so no text can change what runs beyond the command itself.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace win {

// A file, folder or URL ("http:", "mailto:", ...); paths accept "\" and are
// resolved case-insensitively. False when nothing could open it.
bool shellOpen(const QString &fileOrUrl);

// Windows' splitting of a command line (CommandLineToArgvW): the program is
// the first word or a quoted text taken literally; in the arguments blanks
// separate, quotes group, 2n backslashes before a quote give n and the quote
// groups, 2n+1 give n and a literal quote, "" inside quotes gives a quote.
QStringList splitCommandLine(const QString &commandLine);

// Starts the program detached, with its arguments; false when it cannot start.
bool startProgram(const QString &commandLine);

// Where startProgram and shellOpen hand their work: the system by default.
// Runs of untrusted scripts (fuzzing, tests) install a ProgramRecorder.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // A program (its path resolved) and its arguments; false when it cannot start.
    virtual bool start(const QString &program, const QStringList &arguments) = 0;
    // A document or address for the desktop's handler; false when nothing opens it.
    virtual bool open(const QUrl &url) = 0;
};

// Installs a starter for its lifetime; the one before comes back after.
class ScopedProgramStarter {
public:
    explicit ScopedProgramStarter(ProgramStarter &starter);
    ~ScopedProgramStarter();
    ScopedProgramStarter(const ScopedProgramStarter &) = delete;
    ScopedProgramStarter &operator=(const ScopedProgramStarter &) = delete;

private:
    ProgramStarter *m_previous;
};

// Starts and opens nothing: keeps each request and answers `succeed`.
class ProgramRecorder : public ProgramStarter {
public:
    struct Request {
        QString program; // empty for an open
        QStringList arguments;
        QUrl url;        // an open's
    };
    bool start(const QString &program, const QStringList &arguments) override;
    bool open(const QUrl &url) override;

    QList<Request> requests;
    bool succeed = true;
};

} // namespace win
