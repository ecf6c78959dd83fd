// tolvan-inspect PROJECT [--procs] [--save-to DIR [--rewrite]] | --help
// Prints a project's components (and procedures) tab-separated, one record a line (fields
// escaped where they hold a backslash, tab or line end); optionally writes its files
// to another folder. Exit 0 when the project loaded, 1 when it could not be loaded or
// copied, 2 when the command line is wrong.
#include "heap.h"

#include <vbide/projectfiles.h>

#include <runtime/vberror.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace {

const char *const Usage = "usage: tolvan-inspect PROJECT [--procs] [--save-to DIR [--rewrite]]\n";
const char *const Help =
    "Lists the components of a VB6 project (.vbp) or group (.vbg), one tab-separated line each.\n"
    "  --procs         also list each component's procedures\n"
    "  --save-to DIR   write a copy of the project into the folder DIR; a copy that would write\n"
    "                  over a file the project reads or over any file already in DIR is\n"
    "                  refused (nothing written, exit 1), and one that fails takes away the\n"
    "                  files and folders it made\n"
    "  --rewrite       with --save-to: write every file anew from what was loaded\n"
    "  --help          show this text\n"
    "Each record is one line: in its fields a backslash is written as \\\\, a tab as \\t, a line\n"
    "feed as \\n and a carriage return as \\r. Paths are written with \"/\", so an ordinary path\n"
    "has nothing to escape.\n"
    "A save of the project that a kill or a power loss cut off is named on stderr and left as it\n"
    "is: the next open in Tolvan or tolvan-script finishes it (or undoes it, where a step cannot\n"
    "be taken), as the message says.\n"
    "Exit 0 when the project loaded; 1 the run failed: the project could not be loaded or the\n"
    "copy written; 2 the command line is wrong: an unknown or incomplete option, a file or\n"
    "folder it names that is not there or is of the other kind.\n";

struct Options {
    QString project;
    std::optional<QString> saveTo;
    bool procs = false;
    bool rewrite = false;
    bool help = false;
};

// Why the arguments are bad ("" for a plain usage error); nothing when they are good.
std::optional<QString> parse(const QStringList &args, Options &o)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            o.help = true;
        else if (a == QLatin1String("--procs"))
            o.procs = true;
        else if (a == QLatin1String("--rewrite"))
            o.rewrite = true;
        else if (a == QLatin1String("--save-to") && i + 1 < args.size())
            o.saveTo = args[++i];
        else if (a == QLatin1String("--save-to"))
            return QStringLiteral("tolvan-inspect: --save-to needs a folder\n");
        else if (a.startsWith(u'-') && a.size() > 1)
            return QStringLiteral("tolvan-inspect: unknown option %1\n").arg(a);
        else if (!o.project.isEmpty())
            return QStringLiteral("tolvan-inspect: one project only, not also %1\n").arg(a);
        else
            o.project = a;
    }
    if (o.help)
        return std::nullopt;
    if (o.saveTo && o.saveTo->isEmpty())
        return QStringLiteral("tolvan-inspect: --save-to needs a folder\n");
    if (o.project.isEmpty())
        return QString();
    if (o.rewrite && !o.saveTo)
        return QStringLiteral("tolvan-inspect: --rewrite rewrites the copy --save-to DIR writes: it needs --save-to\n");
    const QFileInfo project(o.project);
    if (!project.exists() || project.isDir())
        return QStringLiteral("tolvan-inspect: cannot read the project %1 (%2)\n")
            .arg(o.project, project.exists() ? QStringLiteral("it is a folder") : QStringLiteral("no such file"));
    if (o.saveTo && QFileInfo(*o.saveTo).exists() && !QFileInfo(*o.saveTo).isDir())
        return QStringLiteral("tolvan-inspect: --save-to %1 is a file, not a folder\n").arg(*o.saveTo);
    return std::nullopt;
}

// The bytes of the files beside the project file: how much the load is likely to hold.
qint64 bytesInFolderOf(const QString &projectFile)
{
    qint64 total = 0;
    QDirIterator files(QFileInfo(projectFile).absolutePath(), QDir::Files);
    while (files.hasNext()) {
        files.next();
        total += files.fileInfo().size();
    }
    return total;
}

// A field with what would split a record escaped as \\, \t, \n and \r.
QString escaped(const QString &field)
{
    if (!field.contains(u'\\') && !field.contains(u'\t') && !field.contains(u'\n') && !field.contains(u'\r'))
        return field;
    QString text;
    for (const QChar c : field) {
        switch (c.unicode()) {
        case '\\': text += QLatin1String("\\\\"); break;
        case '\t': text += QLatin1String("\\t"); break;
        case '\n': text += QLatin1String("\\n"); break;
        case '\r': text += QLatin1String("\\r"); break;
        default: text += c;
        }
    }
    return text;
}

void out(const QStringList &fields)
{
    QStringList line;
    for (const QString &field : fields)
        line << escaped(field);
    std::fputs(line.join(u'\t').toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

void printComponent(vbide::VBComponent &c, bool procs)
{
    vbide::CodeModule *code = c.CodeModule();
    const int controls = c.Designer() ? c.Designer()->VBControls().Count() : 0;
    out({QStringLiteral("component"), QString::number(int(c.Type())), c.Name(),
         QString::number(code ? code->CountOfLines() : 0),
         QString::number(code ? code->CountOfDeclarationLines() : 0), QString::number(controls)});
    if (!procs || !code)
        return;
    for (const vbide::ProcEntry &p : code->procedures().procs)
        out({QStringLiteral("proc"), p.name, QString::number(int(p.kind)), QString::number(p.startLine),
             QString::number(p.bodyLine), QString::number(p.countLines())});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    if (const std::optional<QString> bad = parse(QCoreApplication::arguments(), o)) {
        if (!bad->isEmpty())
            std::fputs(qPrintable(*bad), stderr);
        std::fputs(Usage, stderr);
        return 2;
    }
    if (o.help) {
        std::fputs(Usage, stdout);
        std::fputs(Help, stdout);
        return 0;
    }
    // A large project is held in 2 MB pages; a small one would only pay their rounding.
    if (bytesInFolderOf(o.project) >= (qint64(3) << 20))
        projecttool::growHeapInHugePages(std::size_t(256) << 20);
    // What a write of this user's that a kill cut off left is named; this tool changes nothing.
    const QStringList cutOffWrites = vbide::everyCutOffWrite();
    for (const QString &text : cutOffWrites)
        std::fprintf(stderr, "%s\n", qPrintable(text));
    vbide::VBE vbe;
    const bool loaded = vbide::loadProjectOrGroup(vbe, o.project);
    // A record that cannot be taken is named by both looks: once is enough.
    for (const vbide::LoadMessage &m : vbe.loadMessages)
        if (!cutOffWrites.contains(m.text))
            std::fprintf(stderr, "%s\n", qPrintable(m.toString()));
    if (!loaded)
        return 1;
    for (int i = 1; i <= vbe.VBProjects().Count(); ++i) {
        vbide::VBProject *p = vbe.VBProjects().Item(i);
        out({QStringLiteral("project"), p->Name(), p->FileName()});
        for (int j = 1; j <= p->VBComponents().Count(); ++j)
            printComponent(*p->VBComponents().Item(j), o.procs);
    }
    if (o.saveTo) {
        try {
            for (const QString &note : vbide::saveCopy(vbe, *o.saveTo, o.rewrite))
                std::fprintf(stderr, "%s\n", qPrintable(note));
        } catch (const vb::VbError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.description()));
            return 1;
        }
    }
    return 0;
}
