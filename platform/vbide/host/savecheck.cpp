#include "savecheck.h"

#include "../designer.h"
#include "../projectfiles.h"
#include "../vbe.h"

#include <runtime/textcodec.h>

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

void designerLines(VBComponent &c, std::vector<UnstorableLine> &out)
{
    for (const VBControl *control : designerObjects(c)) {
        for (const DesignerItem &item : control->items) {
            if (item.kind == DesignerItem::Kind::Property && !vb::fits1252(item.value))
                out.push_back({shownFile(c), control->Name() + u'.' + item.name, item.value.trimmed()});
        }
    }
}

void codeLines(VBComponent &c, std::vector<UnstorableLine> &out)
{
    const CodeModule *code = c.CodeModule();
    if (!code)
        return;
    QString text;
    for (int i = 0; i < code->CountOfLines(); ++i) {
        code->textInto(size_t(i), text);
        if (!vb::fits1252(text))
            out.push_back({shownFile(c), QStringLiteral("line %1").arg(i + 1), text.trimmed()});
    }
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

std::vector<UnstorableLine> unstorableLines(VBE &vbe)
{
    std::vector<UnstorableLine> out;
    for (int i = 1; i <= vbe.VBProjects().Count(); ++i) {
        for (VBComponent *c : componentsToWrite(*vbe.VBProjects().Item(i))) {
            designerLines(*c, out);
            codeLines(*c, out);
        }
    }
    return out;
}

QString unstorableQuestion(const std::vector<UnstorableLine> &lines)
{
    QStringList shown;
    for (const UnstorableLine &line : lines)
        shown << QStringLiteral("%1, %2: %3").arg(line.file, line.where, line.text);
    return QStringLiteral("These lines hold characters that the files' code page (Windows-1252) cannot store; "
                          "saved, each of those characters becomes \"?\":\n\n%1\n\n"
                          "Save anyway? Cancel saves nothing.")
        .arg(shortList(shown));
}

QString changedOnDiskQuestion(const QStringList &files)
{
    return QStringLiteral("These files were changed on disk since this project read or saved them:\n\n%1\n\n"
                          "Overwrite writes over them with the project as it is here; Cancel saves nothing.")
        .arg(shortList(files));
}

} // namespace vbide
