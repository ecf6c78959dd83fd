#pragma once
// The lines of a project or component file as read, for the readers. The decoded text is
// kept once, with each line end overwritten by '\0', and every line handed out is a
// QString sharing it: a file's lines cost no allocation of their own.
#include <vbide/codemodule.h>

#include <QString>
#include <QStringView>

#include <vector>

namespace vbide {

class FileLines {
public:
    // Splits decoded file text at CR LF, LF and lone CR.
    explicit FileLines(QString text);

    size_t size() const { return m_lines.size(); }
    bool empty() const { return m_lines.empty(); }
    QStringView view(size_t i) const { return QStringView(m_text).mid(m_lines[i].start, m_lines[i].length); }
    LineEnd eol(size_t i) const { return m_lines[i].eol; }
    QString text(size_t i) const;
    RawLine raw(size_t i) const { return {text(i), eol(i)}; }
    // A part of line i (a view into it) as a string: shared when it runs to the line's end.
    QString part(size_t i, QStringView part) const;
    // Line i where the whole text holds it, for a code module to keep.
    CodeModule::StoredLine stored(size_t i) const
    {
        return {quint32(m_lines[i].start), quint32(m_lines[i].length), 0, m_lines[i].eol, false};
    }
    const QString &wholeText() const { return m_text; }

private:
    struct Span {
        qsizetype start;
        qsizetype length;
        LineEnd eol;
    };
    QString m_text;
    std::vector<Span> m_lines;
};

// A QString holding text[start, start + length) that shares text's storage instead of
// copying it; text[start + length] must be '\0'. It keeps the storage alive for as long
// as it lives, and a change to it copies first.
QString sharedPart(const QString &text, qsizetype start, qsizetype length);

} // namespace vbide
