#include "filelines.h"

namespace vbide {

QString sharedPart(const QString &text, qsizetype start, qsizetype length)
{
    if (length == 0)
        return QStringLiteral("");
    const QString::DataPointer &whole = text.data_ptr();
    if (!whole.isMutable()) // static or raw data: nothing to share
        return text.mid(start, length);
    QString::DataPointer part(const_cast<QString::DataPointer &>(whole).d_ptr(),
                              const_cast<char16_t *>(whole.data()) + start, length);
    part.ref();
    return QString(std::move(part));
}

FileLines::FileLines(QString text) : m_text(std::move(text))
{
    const qsizetype n = m_text.size();
    char16_t *c = n ? reinterpret_cast<char16_t *>(m_text.data()) : nullptr;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i] != u'\r' && c[i] != u'\n')
            continue;
        LineEnd eol = c[i] == u'\n' ? LineEnd::Lf : LineEnd::Cr;
        if (c[i] == u'\r' && i + 1 < n && c[i + 1] == u'\n')
            eol = LineEnd::CrLf;
        m_lines.push_back({begin, i - begin, eol});
        c[i] = u'\0';
        if (eol == LineEnd::CrLf)
            ++i;
        begin = i + 1;
    }
    if (begin < n)
        m_lines.push_back({begin, n - begin, LineEnd::None});
}

QString FileLines::text(size_t i) const
{
    return sharedPart(m_text, m_lines[i].start, m_lines[i].length);
}

QString FileLines::part(size_t i, QStringView part) const
{
    const Span &s = m_lines[i];
    const qsizetype start = part.data() - reinterpret_cast<const QChar *>(m_text.constData());
    if (part.isEmpty() || start < s.start || start + part.size() != s.start + s.length)
        return part.toString();
    return sharedPart(m_text, start, part.size());
}

} // namespace vbide
