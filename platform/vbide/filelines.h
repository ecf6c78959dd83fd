#pragma once
// The lines of a project or component file as read, for the readers: the decoded text
// once, and where each line starts, how long it is and how it ends.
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
    QString text(size_t i) const { return view(i).toString(); }
    RawLine raw(size_t i) const { return {text(i), eol(i)}; }
    // Line i where the file holds it, for a code module to keep: a file's text has one
    // character for each of its bytes, so the place is the same in both.
    CodeModule::StoredLine stored(size_t i) const
    {
        return CodeModule::StoredLine::of(quint32(m_lines[i].start), quint32(m_lines[i].length), m_lines[i].eol, false);
    }

    QString textOf(const CodeModule::StoredLine &line) const
    {
        return QStringView(m_text).mid(line.start, line.length).toString();
    }

private:
    struct Span {
        qsizetype start;
        qsizetype length;
        LineEnd eol;
    };
    QString m_text;
    std::vector<Span> m_lines;
};

} // namespace vbide
