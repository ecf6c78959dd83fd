#include "shell.h"

#include <runtime/paths.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace win {

namespace {

class SystemStarter : public ProgramStarter {
public:
    bool start(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
    bool open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

ProgramStarter &systemStarter()
{
    static SystemStarter starter;
    return starter;
}

ProgramStarter *g_starter = nullptr;

ProgramStarter &starter() { return g_starter ? *g_starter : systemStarter(); }

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The program name: up to the first blank, or a quoted text without escapes.
QString readProgram(const QString &line, qsizetype &pos)
{
    QString program;
    if (pos < line.size() && line.at(pos) == u'"') {
        ++pos;
        while (pos < line.size() && line.at(pos) != u'"')
            program += line.at(pos++);
        if (pos < line.size())
            ++pos;
    } else {
        while (pos < line.size() && !isBlank(line.at(pos)))
            program += line.at(pos++);
    }
    return program;
}

// Backslashes at pos and the quote after them, by the argument rules.
void readBackslashes(const QString &line, qsizetype &pos, QString &arg)
{
    qsizetype count = 0;
    while (pos < line.size() && line.at(pos) == u'\\')
        ++count, ++pos;
    if (pos < line.size() && line.at(pos) == u'"') {
        arg += QString(count / 2, u'\\');
        if (count % 2 == 1) {
            arg += u'"';
            ++pos;
        }
        return;
    }
    arg += QString(count, u'\\');
}

QString readArgument(const QString &line, qsizetype &pos)
{
    QString arg;
    bool inQuotes = false;
    while (pos < line.size()) {
        const QChar c = line.at(pos);
        if (c == u'\\') {
            readBackslashes(line, pos, arg);
        } else if (c == u'"') {
            if (inQuotes && pos + 1 < line.size() && line.at(pos + 1) == u'"') {
                arg += u'"';
                pos += 2;
                continue;
            }
            inQuotes = !inQuotes;
            ++pos;
        } else if (isBlank(c) && !inQuotes) {
            break;
        } else {
            arg += c;
            ++pos;
        }
    }
    return arg;
}

void skipBlanks(const QString &line, qsizetype &pos)
{
    while (pos < line.size() && isBlank(line.at(pos)))
        ++pos;
}

QUrl urlFor(const QString &fileOrUrl)
{
    const QString native = vb::nativeSeparators(fileOrUrl);
    const QString resolved = vb::resolvePath(native);
    if (QFileInfo::exists(resolved))
        return QUrl::fromLocalFile(QFileInfo(resolved).absoluteFilePath());
    const QUrl url(fileOrUrl, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(resolved).absoluteFilePath());
}

} // namespace

QStringList splitCommandLine(const QString &commandLine)
{
    QStringList parts;
    qsizetype pos = 0;
    skipBlanks(commandLine, pos);
    if (pos >= commandLine.size())
        return parts;
    parts.append(readProgram(commandLine, pos));
    skipBlanks(commandLine, pos);
    while (pos < commandLine.size()) {
        parts.append(readArgument(commandLine, pos));
        skipBlanks(commandLine, pos);
    }
    return parts;
}

bool shellOpen(const QString &fileOrUrl)
{
    if (fileOrUrl.trimmed().isEmpty())
        return false;
    const QUrl url = urlFor(fileOrUrl);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    return starter().open(url);
}

bool startProgram(const QString &commandLine)
{
    QStringList parts = splitCommandLine(commandLine);
    if (parts.isEmpty() || parts.first().isEmpty())
        return false;
    QString program = parts.takeFirst();
    if (program.contains(u'/') || program.contains(u'\\'))
        program = vb::resolvePath(program);
    return starter().start(program, parts);
}

ScopedProgramStarter::ScopedProgramStarter(ProgramStarter &starter) : m_previous(g_starter) { g_starter = &starter; }

ScopedProgramStarter::~ScopedProgramStarter() { g_starter = m_previous; }

bool ProgramRecorder::start(const QString &program, const QStringList &arguments)
{
    requests.append({program, arguments, {}});
    return succeed;
}

bool ProgramRecorder::open(const QUrl &url)
{
    requests.append({{}, {}, url});
    return succeed;
}

} // namespace win
