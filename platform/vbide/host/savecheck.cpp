#include "savecheck.h"

#include "../designer.h"
#include "../projectfiles.h"
#include "../projectnames.h"
#include "../vbe.h"

#include <runtime/prompts.h>
#include <runtime/textcodec.h>

#include <QDir>
#include <QFileInfo>

namespace vbide {
namespace {

constexpr int kLinesShown = 10;

// The first lines of a list, and how many more there are.
QString shortList(QStringList lines)
{
    const qsizetype more = lines.size() - kLinesShown;
    if (more > 0) {
        lines.resize(kLinesShown);
        lines << QStringLiteral("... and %1 more").arg(more);
    }
    return lines.join(u'\n');
}

QString shownFile(const VBComponent &c)
{
    return c.fileName.isEmpty() ? c.Name() : QFileInfo(c.fileName).fileName();
}

// The component's name, after its project's when several projects are open (a group's
// projects may each have a module of one name); two projects of one name are told apart
// by their files.
QString shownComponent(const VBComponent &c)
{
    const VBProject *p = c.project();
    VBE *vbe = p ? p->VBE() : nullptr;
    return vbe && vbe->VBProjects().Count() > 1
        ? distinctProjectName(vbe->VBProjects(), *p) + QLatin1String(" - ") + c.Name()
        : c.Name();
}

// Which characters a check looks for in the text a save writes: in any text, and in a code
// line still as loaded (its Windows-1252 bytes), which need not be decoded for it.
struct TextTest {
    bool (*finds)(QStringView text);
    bool (*findsInLoaded)(QByteArrayView bytes);
};

// Windows-1252 has a byte for every character of a line as loaded.
const TextTest losesCharacters{[](QStringView text) { return !vb::fits1252(text); },
                               [](QByteArrayView) { return false; }};
const TextTest holdsNul{holdsBinaryMark, [](QByteArrayView bytes) { return bytes.contains(char(kBinaryMark)); }};

void designerLines(VBComponent &c, const TextTest &test, std::vector<UnstorableLine> &out)
{
    for (const VBControl *control : designerObjects(c)) {
        for (const DesignerItem &item : control->items) {
            if (item.kind == DesignerItem::Kind::Property && test.finds(item.value))
                out.push_back({shownFile(c), control->Name() + u'.' + item.name, item.value.trimmed(), shownComponent(c)});
        }
    }
}

// The lines a control's block takes in the file, its controls' blocks included.
int blockLineCount(const VBControl &control)
{
    int count = 2; // Begin and End
    for (const DesignerItem &item : control.items)
        count += item.kind == DesignerItem::Kind::Control ? blockLineCount(*item.control)
                                                          : 1 + int(item.blockLines.size());
    return count;
}

// The lines the file holds before its code, as a save writes them.
int headerLineCount(VBComponent &c)
{
    int count = int(c.prefix.size() + c.suffix.size());
    if (const Designer *d = c.Designer(); d && d->root())
        count += blockLineCount(*d->root());
    return count;
}

// Named by the file's line, which an editor shows, and the code window's.
void codeLines(VBComponent &c, const TextTest &test, std::vector<UnstorableLine> &out)
{
    const CodeModule *code = c.CodeModule();
    if (!code)
        return;
    QString text;
    int fileLine = headerLineCount(c) + 1;
    for (int i = 0; i < code->CountOfLines(); ++i) {
        const std::optional<QByteArrayView> loaded = code->loadedBytesAt(size_t(i));
        if (loaded && !test.findsInLoaded(*loaded)) {
            fileLine += 1 + int(code->hiddenAt(size_t(i)).size());
            continue;
        }
        code->textInto(size_t(i), text);
        if (test.finds(text))
            out.push_back({shownFile(c), QStringLiteral("line %1 (code line %2)").arg(fileLine).arg(i + 1),
                           text.trimmed(), shownComponent(c)});
        fileLine += 1 + int(code->hiddenAt(size_t(i)).size());
    }
}

std::vector<VBProject *> openProjects(VBE &vbe)
{
    std::vector<VBProject *> projects;
    for (int i = 1; i <= vbe.VBProjects().Count(); ++i)
        projects.push_back(vbe.VBProjects().Item(i));
    return projects;
}

std::vector<UnstorableLine> linesFound(const std::vector<VBProject *> &projects, const TextTest &test)
{
    std::vector<UnstorableLine> out;
    for (VBProject *project : projects) {
        for (VBComponent *c : componentsToWrite(*project)) {
            designerLines(*c, test, out);
            codeLines(*c, test, out);
        }
    }
    return out;
}

} // namespace

std::vector<VBComponent *> componentsToWrite(VBProject &project)
{
    std::vector<VBComponent *> out;
    for (int i = 1; i <= project.VBComponents().Count(); ++i) {
        VBComponent *c = project.VBComponents().Item(i);
        if (savesComponentFile(*c))
            out.push_back(c);
    }
    return out;
}

std::vector<UnstorableLine> unstorableLines(VBE &vbe) { return unstorableLines(openProjects(vbe)); }

std::vector<UnstorableLine> unstorableLines(const std::vector<VBProject *> &projects)
{
    return linesFound(projects, losesCharacters);
}

std::vector<UnstorableLine> unreadableLines(VBE &vbe) { return unreadableLines(openProjects(vbe)); }

std::vector<UnstorableLine> unreadableLines(const std::vector<VBProject *> &projects)
{
    return linesFound(projects, holdsNul);
}

QStringList unsavedFiles(VBProject &project)
{
    QStringList files;
    for (int i = 1; i <= project.VBComponents().Count(); ++i) {
        const VBComponent &c = *project.VBComponents().Item(i);
        if (c.isDirty() || savesComponentFile(c))
            files << shownFile(c);
    }
    if (project.isDirty())
        files << (project.FileName().isEmpty() ? project.Name() : QFileInfo(project.FileName()).fileName());
    files.removeDuplicates();
    return files;
}

QString removalQuestion(VBProject &project, const QStringList &files)
{
    const QString named = project.FileName().isEmpty()
                              ? project.Name()
                              : QStringLiteral("%1 (%2)").arg(project.Name(), QDir::toNativeSeparators(project.FileName()));
    return QStringLiteral("The project %1 is being removed. These files have changes that are not saved:\n\n%2\n\n"
                          "Save them first? No removes the project without them; Cancel keeps it open.")
        .arg(named, shortList(files));
}

QString saveChangesQuestion(VBE &vbe)
{
    QStringList projects;
    for (int i = 1; i <= vbe.VBProjects().Count(); ++i) {
        VBProject &project = *vbe.VBProjects().Item(i);
        const QStringList files = unsavedFiles(project);
        if (files.isEmpty())
            continue;
        const QString file = project.FileName().isEmpty() ? QString()
                                                          : QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(project.FileName()));
        projects << QStringLiteral("%1%2: %3").arg(project.Name(), file, files.join(QLatin1String(", ")));
    }
    const VBProjects &all = vbe.VBProjects();
    if (all.group.changed()) {
        QStringList changes;
        if (const QStringList added = all.group.addedNames(); !added.isEmpty())
            changes << added.join(QLatin1String(", ")) + QLatin1String(" added");
        if (!all.group.removed.isEmpty())
            changes << all.group.removed.join(QLatin1String(", ")) + QLatin1String(" removed");
        projects << QStringLiteral("The group %1 (%2): %3")
                        .arg(QFileInfo(all.groupFileName).fileName(), QDir::toNativeSeparators(all.groupFileName),
                             changes.join(QLatin1String("; ")));
    }
    return QStringLiteral("Save changes to the project?\n\n") + shortList(projects);
}

QString unstorableList(const std::vector<UnstorableLine> &lines)
{
    QStringList shown;
    for (const UnstorableLine &line : lines)
        shown << QStringLiteral("%1, %2: %3").arg(line.file, line.where, line.text);
    return shortList(shown);
}

QString unstorableQuestion(const std::vector<UnstorableLine> &lines)
{
    return QStringLiteral("These lines hold characters that the files' code page (Windows-1252) cannot store; "
                          "saved, each of those characters becomes \"?\":\n\n%1\n\n"
                          "Save anyway? Cancel saves nothing.")
        .arg(unstorableList(lines));
}

QString unreadableList(const std::vector<UnstorableLine> &lines)
{
    QStringList shown;
    for (const UnstorableLine &line : lines) {
        QString text = line.text;
        text.replace(QChar(kBinaryMark), QLatin1String("<NUL>"));
        shown << QStringLiteral("%1, component %2, %3: %4").arg(line.file, line.component, line.where, text);
    }
    return shortList(shown);
}

QString unreadableMessage(const std::vector<UnstorableLine> &lines)
{
    return QStringLiteral("Nothing was saved: these lines hold the character NUL (Chr(0), shown as <NUL>), and a "
                          "file with it does not load again (it is taken for binary data, not Visual Basic "
                          "source):\n\n%1\n\nTake the character out and save again.")
        .arg(unreadableList(lines));
}

bool unreadableRefused(const std::vector<UnstorableLine> &lines)
{
    if (lines.empty())
        return false;
    vb::MsgBox(unreadableMessage(lines), vb::vbCritical);
    return true;
}

bool saveAnywayAnswered(const std::vector<UnstorableLine> &lines)
{
    return lines.empty()
           || vb::MsgBoxWithCaptions(unstorableQuestion(lines), vb::vbOKCancel | vb::vbExclamation | vb::vbDefaultButton2,
                                     {QStringLiteral("&Save anyway"), QStringLiteral("Cancel")})
                  == vb::vbOK;
}

QString changedOnDiskQuestion(const QStringList &files)
{
    return QStringLiteral("These files were changed on disk since this project read or saved them:\n\n%1\n\n"
                          "Overwrite writes over them with the project as it is here; Cancel saves nothing.")
        .arg(shortList(files));
}

} // namespace vbide
