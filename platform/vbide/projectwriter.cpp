// Writing component and project files: unchanged lines as read, changed ones regenerated.
#include "companion.h"
#include "projectfiles.h"

#include <runtime/paths.h>
#include <runtime/textcodec.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace vbide {
namespace {

// Collects lines; a line read without an end gets one when more lines follow it.
class LineWriter {
public:
    explicit LineWriter(LineEnd eol) : m_eol(eol) {}
    void add(QStringView text, LineEnd eol)
    {
        if (m_pendingEol)
            m_text += lineEndText(m_eol);
        m_text += text;
        m_text += lineEndText(eol);
        m_pendingEol = eol == LineEnd::None;
    }
    void add(const RawLine &line) { add(line.text, line.eol); }
    const QString &text() const { return m_text; }

private:
    LineEnd m_eol;
    QString m_text;
    bool m_pendingEol = false;
};

void writeControl(const VBControl &control, LineWriter &out)
{
    out.add(control.beginLine);
    for (const DesignerItem &item : control.items) {
        if (item.kind == DesignerItem::Kind::Control) {
            writeControl(*item.control, out);
            continue;
        }
        out.add(item.raw);
        for (const RawLine &line : item.blockLines)
            out.add(line);
    }
    out.add(control.endLine);
}

QString relativePath(const VBProject &project, const QString &file)
{
    const QString folder = vb::folderPart(project.FileName());
    QString rel = QDir(folder).relativeFilePath(file);
    return rel.replace(u'/', u'\\');
}

QString componentLineText(const VBProject &project, const ProjectLine &line)
{
    const VBComponent *c = line.component;
    const QString path = relativePath(project, c->fileName);
    switch (c->Type()) {
    case ComponentType::StdModule:
    case ComponentType::ClassModule:
        return line.key + u'=' + c->Name() + QLatin1String("; ") + path;
    case ComponentType::ResFile:
        return line.key + QLatin1String("=\"") + path + u'"';
    default:
        return line.key + u'=' + path;
    }
}

bool isNamed(const ProjectLine &line, const char *key)
{
    return line.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    vb::writeFileAtomic(path, bytes);
}

bool hasSource(const VBComponent &c)
{
    return c.Type() != ComponentType::ResFile && c.Type() != ComponentType::RelatedDocument;
}

// A path as a key that equals every spelling of the same file on a Windows disk.
QString fileKey(const QString &path) { return QDir::cleanPath(path).toCaseFolded(); }

// The files a project already has a claim on: each one a line of its file names and each
// component's file.
QSet<QString> claimedFiles(VBProject &project, const QString &folder)
{
    QSet<QString> claimed;
    for (const ProjectLine &line : project.lines) {
        if (const QString written = componentLinePath(line.key, line.raw.text); !written.isEmpty())
            claimed.insert(fileKey(namedFilePath(folder, written)));
    }
    for (int i = 1; i <= project.VBComponents().Count(); ++i) {
        if (const QString &file = project.VBComponents().Item(i)->fileName; !file.isEmpty())
            claimed.insert(fileKey(file));
    }
    return claimed;
}

// The file of a component saved for the first time: its name and its kind's extension, or
// the name with 1, 2, ... after it when a file of that name (in any case) is in the folder
// or claimed by the project, so that no file of the user's is written over. A designer's
// name also leaves a stray binary companion (.frx, ...) of that name alone.
QString newComponentFile(const QString &folder, const VBComponent &c, FolderIndex &files, QSet<QString> &claimed)
{
    const QString ext = fileExtension(c.Type());
    for (int n = 0;; ++n) {
        const QString name = c.Name() + (n == 0 ? QString() : QString::number(n)) + ext;
        const QString path = vb::joinPath(folder, name);
        if (files.find(folder, name).isEmpty() && companionFileOf(path, files).isEmpty()
            && !claimed.contains(fileKey(path))) {
            claimed.insert(fileKey(path));
            return path;
        }
    }
}

} // namespace

QByteArray fileBytesOf(const QString &path)
{
    const vb::FileRead read = vb::readRegularFile(path);
    if (read.error == 53)
        vb::raiseError(53, QStringLiteral("File not found: '%1'").arg(path));
    if (read.error != 0)
        vb::raiseError(75, QStringLiteral("Cannot read the file '%1': %2").arg(path, read.reason));
    return read.bytes;
}

QByteArray componentFileBytes(const VBComponent &component)
{
    if (!hasSource(component))
        return component.rawBytes;
    LineWriter out(component.eol);
    for (const RawLine &line : component.prefix)
        out.add(line);
    auto &self = const_cast<VBComponent &>(component);
    if (vbide::Designer *d = self.Designer(); d && d->root())
        writeControl(*d->root(), out);
    for (const RawLine &line : component.suffix)
        out.add(line);
    const vbide::CodeModule &code = *self.CodeModule();
    QString text;
    for (size_t i = 0; i < size_t(code.CountOfLines()); ++i) {
        code.textInto(i, text);
        out.add(text, code.eolAt(i));
        for (const RawLine &hidden : code.hiddenAt(i))
            out.add(hidden);
    }
    return vb::encode1252(out.text());
}

QByteArray projectFileBytes(const VBProject &project, const ProjectLineEdit &edit)
{
    LineWriter out(project.eol);
    for (const ProjectLine &line : project.lines) {
        QString text = line.raw.text;
        if (line.changed && line.component)
            text = componentLineText(project, line);
        else if (line.changed && isNamed(line, "Name"))
            text = QLatin1String("Name=\"") + project.Name() + u'"';
        out.add(edit ? edit(line, text) : text, line.raw.eol);
    }
    return vb::encode1252(out.text());
}

bool savesComponentFile(const VBComponent &component, bool rewriteAll)
{
    return hasSource(component) && (rewriteAll || component.isDirty() || component.fileName.isEmpty());
}

void saveProject(VBProject &project, bool rewriteAll)
{
    if (project.FileName().isEmpty())
        vb::raiseError(75, QStringLiteral("The project has no file name yet"));
    const QString folder = vb::folderPart(project.FileName());
    FolderIndex files;
    std::optional<QSet<QString>> claimed;
    for (int i = 1; i <= project.VBComponents().Count(); ++i) {
        VBComponent *c = project.VBComponents().Item(i);
        if (!savesComponentFile(*c, rewriteAll))
            continue;
        if (c->fileName.isEmpty()) {
            if (!claimed)
                claimed = claimedFiles(project, folder);
            c->fileName = newComponentFile(folder, *c, files, *claimed);
            for (ProjectLine &line : project.lines) {
                if (line.component == c)
                    line.changed = true;
            }
        }
        writeCompanion(*c, c->fileName);
        writeBytes(c->fileName, componentFileBytes(*c));
        c->setDirty(false);
    }
    if (rewriteAll || project.isDirty()) {
        writeBytes(project.FileName(), projectFileBytes(project));
        for (ProjectLine &line : project.lines) {
            if (line.changed && line.component)
                line.raw.text = componentLineText(project, line);
            else if (line.changed && isNamed(line, "Name"))
                line.raw.text = QLatin1String("Name=\"") + project.Name() + u'"';
        }
        project.setDirty(false);
    }
}

void VBComponent::SaveAs(const QString &newFileName)
{
    writeCompanion(*this, QFileInfo(newFileName).absoluteFilePath());
    fileName = QFileInfo(newFileName).absoluteFilePath();
    writeBytes(fileName, componentFileBytes(*this));
    setDirty(false);
    if (VBProject *p = project()) {
        for (ProjectLine &line : p->lines) {
            if (line.component == this)
                line.changed = true;
        }
    }
}

} // namespace vbide
