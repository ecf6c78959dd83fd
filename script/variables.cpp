#include "variables.h"

#include "records.h"

#include <runtime/conversions.h>

#include <algorithm>

namespace script {

namespace {
const QString kEntryStart = QStringLiteral("<(_");
}

// An entry is read once, when it is added: later entries only follow it, so
// its text stays as it was until it is cut off.
VariableStore &VariableStore::operator=(const VariableStore &other)
{
    if (this != &other) {
        VariableStore copy(other);
        *this = std::move(copy);
    }
    return *this;
}

VariableStore &VariableStore::operator=(VariableStore &&other) noexcept
{
    const quint64 next = std::max(m_version, other.m_version) + 1;
    m_index = std::move(other.m_index);
    m_values = std::move(other.m_values);
    m_kept = std::move(other.m_kept);
    m_count = other.m_count;
    m_byName = std::move(other.m_byName);
    m_entries = std::move(other.m_entries);
    m_version = next;
    return *this;
}

void VariableStore::appendEntry(const QString &name, const QString &rest)
{
    ++m_version;
    const qsizetype offset = m_index.size();
    m_index += kEntryStart + name + u'=' + rest;
    m_byName[name].append(m_entries.size());
    m_entries.append({name, entryAt(offset, name.size(), m_index.size())});
}

VarEntry VariableStore::entryAt(qsizetype offset, qsizetype nameLength, qsizetype end) const
{
    VarEntry e;
    e.offset = offset;
    const qsizetype valueStart = offset + 3 + nameLength + 1;
    const QStringView value = QStringView(m_index).mid(valueStart, end - valueStart);
    if (value.startsWith(kValueSep)) {
        e.declared = true;
        // The slot runs to the next entry ("<(_"): more than 999 slots keep working.
        int slot = 0;
        for (QChar c : value.mid(1)) {
            if (c < u'0' || c > u'9')
                break;
            slot = slot * 10 + (c.unicode() - u'0');
        }
        e.slot = slot;
    } else {
        e.inlineValue = value.toString();
    }
    return e;
}

std::optional<VarEntry> VariableStore::find(const QString &name) const
{
    const auto it = m_byName.constFind(name);
    if (it == m_byName.cend() || it->isEmpty())
        return std::nullopt;
    return m_entries[it->first()].entry;
}

std::optional<VarEntry> VariableStore::findDeclared(const QString &name) const
{
    const auto it = m_byName.constFind(name);
    if (it == m_byName.cend())
        return std::nullopt;
    for (qsizetype i : *it) {
        if (m_entries[i].entry.declared)
            return m_entries[i].entry;
    }
    return std::nullopt;
}

int VariableStore::declare(const QString &name, const vb::Variant &initial)
{
    const int slot = ++m_count;
    setValue(slot, initial);
    appendEntry(name, kValueSep + QStringLiteral("%1").arg(slot, 3, 10, QChar(u'0')));
    return slot;
}

void VariableStore::addConstant(const QString &name, const QString &value)
{
    appendEntry(name, value);
}

vb::Variant VariableStore::value(int slot) const
{
    return has(slot) ? m_values[size_t(slot)] : vb::Variant();
}

QString VariableStore::text(int slot) const
{
    if (!has(slot))
        return vb::CStr(vb::Variant());
    Kept &kept = m_kept[size_t(slot)];
    if (kept.known)
        return kept.text;
    const vb::Variant &v = m_values[size_t(slot)];
    QString t = vb::CStr(v);
    if (!v.isObject()) { // an object's text is its default member's: asked anew
        kept.text = t;
        kept.known = true;
    }
    return t;
}

const QString *VariableStore::keepText(int slot) const
{
    if (!has(slot))
        return nullptr;
    Kept &kept = m_kept[size_t(slot)];
    if (!kept.known) {
        const vb::Variant &v = m_values[size_t(slot)];
        if (v.isObject()) // asked anew each time: the caller asks once
            return nullptr;
        kept.text = vb::CStr(v);
        kept.known = true;
        if (const auto whole = KnownNumber::ofWholeValue(v); whole && !kept.number.isRead())
            kept.number = *whole;
    }
    return &kept.text;
}

void VariableStore::rememberNumber(int slot, const QString &text, KnownNumber number) const
{
    if (!has(slot))
        return;
    // The same shared text (or both empty) is the same text.
    Kept &kept = m_kept[size_t(slot)];
    if (kept.known && kept.text.constData() == text.constData() && kept.text.size() == text.size())
        kept.number = number;
}

void VariableStore::setValue(int slot, const vb::Variant &value, KnownNumber number)
{
    if (slot <= 0)
        return;
    if (m_values.size() <= size_t(slot)) {
        m_values.resize(size_t(slot) + 1);
        m_kept.resize(size_t(slot) + 1);
    }
    m_values[size_t(slot)] = value;
    Kept &kept = m_kept[size_t(slot)];
    kept.known = false;
    kept.number = number;
}

QString VariableStore::appendText(int slot, QStringView tail)
{
    if (!has(slot))
        return {};
    Kept &kept = m_kept[size_t(slot)];
    vb::Variant &value = m_values[size_t(slot)];
    QString text = kept.known ? std::move(kept.text) : vb::CStr(value);
    kept = Kept();
    value = vb::Variant(); // its share of the text goes: the append below need not copy
    text.append(tail);
    value = vb::Variant(text);
    kept.text = text;
    kept.known = true;
    return text;
}

void VariableStore::truncate(qsizetype indexLength, int slotCount)
{
    ++m_version;
    if (indexLength < m_index.size()) {
        m_index.truncate(indexLength);
        while (!m_entries.isEmpty() && m_entries.last().entry.offset >= indexLength) {
            auto it = m_byName.find(m_entries.last().name);
            it->removeLast();
            if (it->isEmpty())
                m_byName.erase(it);
            m_entries.removeLast();
        }
        if (!m_entries.isEmpty()) { // a cut inside the last entry shortens its value
            Stored &last = m_entries.last();
            last.entry = entryAt(last.entry.offset, last.name.size(), m_index.size());
        }
    }
    m_count = slotCount;
}

void VariableStore::clear()
{
    *this = VariableStore{};
}

} // namespace script
