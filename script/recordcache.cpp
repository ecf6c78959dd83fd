#include "recordcache.h"

namespace script {

namespace {
constexpr qsizetype kMaxTexts = 256;
constexpr qsizetype kMaxTextChars = qsizetype(1) << 22;
constexpr qsizetype kMaxRecords = 1 << 16;
}

std::shared_ptr<RecordInfo> RecordCache::find(const QString &text, qsizetype pos) const
{
    const auto it = m_records.constFind(quintptr(text.constData() + pos));
    if (it == m_records.cend() || it->base != text.constData() || it->size != text.size())
        return nullptr;
    return it->info;
}

void RecordCache::insert(const QString &text, qsizetype pos, std::shared_ptr<RecordInfo> info)
{
    const quintptr base = quintptr(text.constData());
    if (!m_texts.contains(base)) {
        if (m_texts.size() >= kMaxTexts || m_textChars > kMaxTextChars)
            clear();
        m_texts.insert(base, text);
        m_textChars += text.size();
    }
    if (m_records.size() >= kMaxRecords) {
        m_records.clear(); // the texts stay: their addresses stay theirs
    }
    m_records.insert(quintptr(text.constData() + pos), {text.constData(), text.size(), std::move(info)});
}

void RecordCache::clear()
{
    m_records.clear();
    m_texts.clear();
    m_textChars = 0;
}

} // namespace script
