// The file built-ins and statements: DIR(, READFILE(, WRITEFILE(, KILL, SHELL
// and EXECUTE. Files are bytes: one character per byte in Windows-1252,
// nothing added or changed.

#include "engine.h"
#include "library.h"
#include "records.h"

#include <algorithm>

#include <runtime/app.h>
#include <runtime/conversions.h>
#include <runtime/filesystem.h>
#include <runtime/paths.h>
#include <runtime/textcodec.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>
#include <win/shell.h>

namespace script {

namespace {

using Result = std::optional<QString>;

// DIR(: every plain file matching the pattern, each name followed by "|".
QString ListFiles(const QString &pattern)
{
    QString out;
    try {
        vb::DirWalker walker(pattern);
        for (QString name = walker.next(); !name.isEmpty(); name = walker.next())
            out += name + u'|';
    } catch (const std::exception &) {
    }
    return out;
}

// READFILE(file[, count]): the first count bytes (all when count is no number
// of 1 or more); "" when the file cannot be read. Nothing is created.
QString ReadTextFile(const QString &args)
{
    QString file = args;
    long count = 0;
    const qsizetype sep = args.indexOf(kValueSep, 1);
    if (sep >= 1) {
        file = args.left(sep);
        try {
            count = vb::CLng(vb::Variant(args.mid(sep + 1)));
        } catch (const std::exception &) {
        }
    }
    try {
        const QByteArray bytes = vb::readFileBytes(file);
        return vb::decode1252(count >= 1 ? bytes.left(count) : bytes);
    } catch (const std::exception &) {
        return {};
    }
}

// WRITEFILE(file, text): the file replaced whole (a temporary file renamed
// over it); 1 when written, 0 with the old file kept.
int WriteTextFile(Engine &e, const QString &args)
{
    const qsizetype sep = args.indexOf(kValueSep);
    if (sep < 1) {
        e.ShowScriptError(QStringLiteral("WriteFile syntax error."));
        return 0;
    }
    try {
        vb::writeFileAtomic(args.left(sep), vb::encode1252(args.mid(sep + 1)));
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

bool isBareWildcard(const QString &pattern)
{
    const QString name = vb::fileNamePart(vb::nativeSeparators(pattern));
    return name == pattern && !name.isEmpty()
           && std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == u'*' || c == u'?' || c == u'.'; });
}

QString workshopFolder(Engine &e)
{
    return vb::joinPath(e.hooks().appPath ? e.hooks().appPath() : vb::App::Path(), QStringLiteral("WorkShop"));
}

// KILL(pattern): deletes the matching files; a relative pattern lies in the
// WorkShop folder; no match is no error.
void killFiles(Engine &e, const QString &value)
{
    const QString pattern = value.trimmed();
    if (pattern.isEmpty() || isBareWildcard(pattern)) {
        e.ShowScriptError(QStringLiteral("Kill: give the files to delete (\"") + value
                          + QStringLiteral("\" would name every file of a folder)."));
        return;
    }
    try {
        vb::Kill(vb::isFullPath(pattern) ? pattern : vb::joinPath(workshopFolder(e), pattern));
    } catch (const vb::VbError &error) {
        if (error.number() != 53)
            e.ShowScriptError(vb::errorDescription(error));
    }
}

} // namespace

void registerFileBuiltins(Engine &e)
{
    e.registerBuiltin(QStringLiteral("DIR("), ArgForm::One,
                      [](Engine &, const QStringList &a) { return Result(ListFiles(a.value(0))); });
    e.registerBuiltin(QStringLiteral("READFILE("), ArgForm::One,
                      [](Engine &, const QStringList &a) { return Result(ReadTextFile(a.value(0))); });
    e.registerBuiltin(QStringLiteral("WRITEFILE("), ArgForm::One, [](Engine &en, const QStringList &a) {
        return Result(QString::number(WriteTextFile(en, a.value(0))));
    });
    e.registerStatement(QStringLiteral("KILL"), [](Engine &en, const StatementCall &c) { killFiles(en, c.value); });
    // SHELL(command line): the program starts without a shell.
    e.registerStatement(QStringLiteral("SHELL"), [](Engine &en, const StatementCall &c) {
        if (!win::startProgram(c.value))
            vb::raiseError(53, vb::errorText(53) + QStringLiteral(": ") + c.value);
        en.result() = vb::Variant(1.0);
    });
    e.registerStatement(QStringLiteral("EXECUTE"), [](Engine &, const StatementCall &c) { win::shellOpen(c.value); });
}

} // namespace script
