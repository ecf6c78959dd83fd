// The file built-ins and statements: DIR(, READFILE(, WRITEFILE(, KILL, SHELL
// and EXECUTE. Files are bytes: one character per byte in Windows-1252,
// nothing added or changed. A relative file name lies in the WorkShop folder,
// for these as for every statement of a script that names a file. A name no
// file can have (Chr(0), a wildcard where one file is meant) is a bad file
// name (52): nothing is looked up, made or deleted.

#include "engine.h"
#include "library.h"
#include "records.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <runtime/app.h>
#include <runtime/conversions.h>
#include <runtime/filesystem.h>
#include <runtime/paths.h>
#include <runtime/prompts.h>
#include <runtime/sandbox.h>
#include <runtime/textcodec.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>
#include <save/atomicwrite.h>
#include <win/shell.h>

namespace script {

namespace {

using Result = std::optional<QString>;

// "http://...", "mailto:...": a scheme of two or more letters before ":"
// (one letter is a drive).
bool isAddress(const QString &text)
{
    static const QRegularExpression kScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return kScheme.match(text).hasMatch();
}

// DIR(: every plain file matching the pattern, each name followed by "|";
// what was found before an error.
QString ListFiles(Engine &e, const QString &pattern)
{
    QString out;
    try {
        vb::DirWalker walker(scriptPatternPath(e, pattern));
        for (QString name = walker.next(); !name.isEmpty(); name = walker.next())
            out += name + u'|';
    } catch (const std::exception &) {
    }
    return out;
}

// READFILE(file[, count]): the first count bytes (all when count is no number
// of 1 or more); "" when the file cannot be read. Nothing is created.
QString ReadTextFile(Engine &e, const QString &args)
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
        const QByteArray bytes = vb::readFileBytes(scriptFilePath(e, file));
        return vb::decode1252(count >= 1 ? bytes.left(count) : bytes);
    } catch (const std::exception &) {
        return {};
    }
}

// WRITEFILE(file, text): the file replaced whole (a temporary file renamed
// over it; a link at the name is replaced, never written through); 1 once the
// new text is in place, 0 with the old file kept. What failed once the file
// held its new text (a folder the disk did not confirm, a file left beside it)
// is said in a box, as a library write says it.
int WriteTextFile(Engine &e, const QString &args)
{
    const qsizetype sep = args.indexOf(kValueSep);
    if (sep < 1) {
        e.ShowScriptError(QStringLiteral("WriteFile syntax error."));
        return 0;
    }
    vb::FileBatch batch;
    QString path;
    try {
        path = vb::resolvePath(scriptFilePath(e, args.left(sep)));
        batch.stage(path, vb::encode1252(args.mid(sep + 1)), vb::LinkAtName::Replaced);
        batch.commit();
    } catch (const std::exception &error) {
        // A failed swap puts the old file back; where it could not, the new text stays.
        const std::vector<std::optional<vb::FileStamp>> written = batch.written();
        if (written.empty() || !written.front())
            return 0;
        vb::MsgBox(vb::errorDescription(error), vb::vbExclamation);
        return 1;
    }
    try {
        vb::sayAfterwards(batch, path);
    } catch (const std::exception &error) {
        vb::MsgBox(vb::errorDescription(error), vb::vbExclamation);
    }
    return 1;
}

bool hasWildcard(const QString &name) { return name.contains(u'*') || name.contains(u'?'); }

void refuseKill(Engine &e, const QString &why)
{
    e.ShowScriptError(QStringLiteral("Kill: give the files to delete (") + why + QStringLiteral(")."));
}

// The folder itself, links and "." and ".." resolved, for comparing places.
QString canonicalFolder(const QString &folder)
{
    const QString resolved = vb::resolvePath(folder);
    const QString canonical = QFileInfo(resolved).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(resolved) : canonical;
}

bool insideFolder(const QString &folder, const QString &root)
{
    const QString f = canonicalFolder(folder), r = canonicalFolder(root);
    return f == r || f.startsWith(r + u'/');
}

// KILL(pattern): deletes the matching files; a relative pattern lies in the
// WorkShop folder; no match is no error. The pattern is judged as resolved,
// by what it matches there: one with wildcards that takes every file of its
// folder is refused, whatever its spelling, and files outside the WorkShop
// folder go only when the user says Yes.
void killFiles(Engine &e, const QString &value)
{
    const QString given = vb::nativeSeparators(value.trimmed());
    const QString name = vb::fileNamePart(given);
    if (name.isEmpty()) {
        refuseKill(e, u'"' + value + QStringLiteral("\" would name every file of a folder"));
        return;
    }
    try {
        vb::checkFilePattern(given);
        const QString folder = QDir::cleanPath(scriptFilePath(e, vb::folderPart(given))); // "." and ".." gone
        const QString pattern = vb::joinPath(folder, name);
        const QStringList names = vb::DirWalker(pattern).matches();
        if (names.isEmpty())
            return;
        const qsizetype filesThere = vb::DirWalker(vb::joinPath(folder, QStringLiteral("*"))).matches().size();
        if (hasWildcard(name) && names.size() == filesThere) {
            refuseKill(e, u'"' + value + QStringLiteral("\" would delete every file of the folder ") + folder);
            return;
        }
        if (!insideFolder(folder, scriptFolder(e))) {
            const QString question =
                QStringLiteral("Kill: %1 file(s) matching \"%2\" lie outside the WorkShop folder.")
                    .arg(names.size())
                    .arg(pattern)
                + QStringLiteral("\r\nDelete them?");
            if (vb::MsgBox(question, vb::vbYesNo | vb::vbQuestion) != vb::vbYes)
                return;
        }
        vb::Kill(pattern);
    } catch (const vb::VbError &error) {
        if (error.number() != 53)
            e.ShowScriptError(vb::errorDescription(error));
    }
}

} // namespace

QString addInFolder(Engine &e)
{
    return e.hooks().appPath ? e.hooks().appPath() : vb::App::Path();
}

QString scriptFolder(Engine &e)
{
    return vb::joinPath(addInFolder(e), QStringLiteral("WorkShop"));
}

QString scriptFilePath(Engine &e, const QString &name)
{
    vb::checkFileName(name);
    const QString folder = scriptFolder(e);
    const QString path = vb::isFullPath(name) ? name : name.isEmpty() ? folder + u'/' : vb::joinPath(folder, name);
    vb::checkPathAllowed(path);
    return path;
}

QString scriptPatternPath(Engine &e, const QString &pattern)
{
    vb::checkFilePattern(pattern);
    return vb::joinPath(scriptFilePath(e, vb::folderPart(pattern)), vb::fileNamePart(pattern));
}

void registerFileBuiltins(Engine &e)
{
    e.registerBuiltin(QStringLiteral("DIR("), ArgForm::One, [](Engine &en, const QStringList &a) {
        return Result(ListFiles(en, a.value(0)));
    });
    e.registerBuiltin(QStringLiteral("READFILE("), ArgForm::One,
                      [](Engine &en, const QStringList &a) { return Result(ReadTextFile(en, a.value(0))); });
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
    // EXECUTE(file or address): opened with the desktop's handler.
    e.registerStatement(QStringLiteral("EXECUTE"), [](Engine &en, const StatementCall &c) {
        win::shellOpen(isAddress(c.value) ? c.value : scriptFilePath(en, c.value));
    });
}

} // namespace script
