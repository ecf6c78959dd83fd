#include "filelines.h"

namespace vbide {

FileLines::FileLines(QString text) : m_text(std::move(text))
{
    const qsizetype n = m_text.size();
    const char16_t *c = reinterpret_cast<const char16_t *>(m_text.constData());
    qsizetype begin = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i] != u'\r' && c[i] != u'\n')
            continue;
        LineEnd eol = c[i] == u'\n' ? LineEnd::Lf : LineEnd::Cr;
        if (c[i] == u'\r' && i + 1 < n && c[i + 1] == u'\n')
            eol = LineEnd::CrLf;
        m_lines.push_back({begin, i - begin, eol});
        if (eol == LineEnd::CrLf)
            ++i;
        begin = i + 1;
    }
    if (begin < n)
        m_lines.push_back({begin, n - begin, LineEnd::None});
}

} // namespace vbide
