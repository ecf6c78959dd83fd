// The bytes of component and project files: unchanged lines as read, changed ones regenerated.
#include "projectfiles.h"

#include <runtime/paths.h>
#include <runtime/textcodec.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>


namespace vbide {
namespace {

// Collects lines as the file's Windows-1252 bytes; a line read without an end gets one
// when more lines follow it.
class LineWriter {
public:
    explicit LineWriter(LineEnd eol) : m_eol(eol) {}
    void add(QStringView text, LineEnd eol)
    {
        startLine();
        vb::encode1252(text, m_bytes);
        endLine(eol);
    }
    // A line whose bytes are as loaded.
    void addLoaded(QByteArrayView bytes, LineEnd eol)
    {
        startLine();
        m_bytes += bytes;
        endLine(eol);
    }
    void add(const RawLine &line) { add(line.text, line.eol); }
    void reserve(qint64 size) { m_bytes.reserve(qsizetype(std::min<qint64>(size, 1 << 30))); }
    QByteArray bytes() const { return m_bytes; }

private:
    void append(QLatin1StringView text) { m_bytes.append(text.data(), text.size()); }
    void startLine()
    {
        if (m_pendingEol)
            append(lineEndText(m_eol));
    }
    void endLine(LineEnd eol)
    {
        append(lineEndText(eol));
        m_pendingEol = eol == LineEnd::None;
    }

    LineEnd m_eol;
    QByteArray m_bytes;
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

bool hasSource(const VBComponent &c)
{
    return c.Type() != ComponentType::ResFile && c.Type() != ComponentType::RelatedDocument;
}

} // namespace

vb::FileRead namedFileRead(const QString &path)
{
    vb::FileRead read = vb::readRegularFile(path);
    if (read.error == 53)
        vb::raiseError(53, QStringLiteral("File not found: '%1'").arg(path));
    if (read.error != 0)
        vb::raiseError(75, QStringLiteral("Cannot read the file '%1': %2").arg(path, read.reason));
    return read;
}

QByteArray fileBytesOf(const QString &path) { return namedFileRead(path).bytes; }

QByteArray componentFileBytes(const VBComponent &component)
{
    if (!hasSource(component))
        return component.rawBytes;
    LineWriter out(component.eol);
    // About the size of the file as read: its text grows once, not line by line.
    if (component.fileStamp)
        out.reserve(component.fileStamp->size + component.fileStamp->size / 16 + 256);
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
        if (const std::optional<QByteArrayView> loaded = code.loadedBytesAt(i)) {
            out.addLoaded(*loaded, code.eolAt(i));
        } else {
            code.textInto(i, text);
            out.add(text, code.eolAt(i));
        }
        for (const RawLine &hidden : code.hiddenAt(i))
            out.add(hidden);
    }
    return out.bytes();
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
    return out.bytes();
}

bool savesComponentFile(const VBComponent &component, bool rewriteAll)
{
    return hasSource(component) && (rewriteAll || component.isDirty() || component.fileName.isEmpty());
}

void markProjectFileWritten(VBProject &project)
{
    for (ProjectLine &line : project.lines) {
        if (line.changed && line.component)
            line.raw.text = componentLineText(project, line);
        else if (line.changed && isNamed(line, "Name"))
            line.raw.text = QLatin1String("Name=\"") + project.Name() + u'"';
    }
    project.setDirty(false);
}

} // namespace vbide
