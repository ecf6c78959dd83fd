#include "variables.h"

#include "records.h"

#include <algorithm>

namespace script {

namespace {
const QString kEntryStart = QStringLiteral("<(_");
}

void VariableStore::appendEntry(const QString &name, const QString &rest)
{
    const qsizetype offset = m_index.size();
    m_index += kEntryStart + name + u'=' + rest;
    m_offsets[name].append(offset);
    m_starts.append(offset);
    m_names.append(name);
}

qsizetype VariableStore::entryEnd(qsizetype offset) const
{
    const auto it = std::upper_bound(m_starts.cbegin(), m_starts.cend(), offset);
    return it == m_starts.cend() ? m_index.size() : *it;
}

VarEntry VariableStore::entryAt(qsizetype offset, qsizetype nameLength) const
{
    VarEntry e;
    e.offset = offset;
    const qsizetype valueStart = offset + 3 + nameLength + 1;
    const QStringView value = QStringView(m_index).mid(valueStart, entryEnd(offset) - valueStart);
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
    const auto it = m_offsets.constFind(name);
    if (it == m_offsets.cend() || it->isEmpty())
        return std::nullopt;
    return entryAt(it->first(), name.size());
}

std::optional<VarEntry> VariableStore::findDeclared(const QString &name) const
{
    const auto it = m_offsets.constFind(name);
    if (it == m_offsets.cend())
        return std::nullopt;
    for (qsizetype offset : *it) {
        const VarEntry e = entryAt(offset, name.size());
        if (e.declared)
            return e;
    }
    return std::nullopt;
}

int VariableStore::declare(const QString &name, const vb::Variant &initial)
{
    const int slot = ++m_count;
    if (m_values.size() <= slot)
        m_values.resize(slot + 1);
    m_values[slot] = initial;
    appendEntry(name, kValueSep + QStringLiteral("%1").arg(slot, 3, 10, QChar(u'0')));
    return slot;
}

void VariableStore::addConstant(const QString &name, const QString &value)
{
    appendEntry(name, value);
}

vb::Variant VariableStore::value(int slot) const
{
    return slot > 0 && slot < m_values.size() ? m_values[slot] : vb::Variant();
}

void VariableStore::setValue(int slot, const vb::Variant &value)
{
    if (slot <= 0)
        return;
    if (m_values.size() <= slot)
        m_values.resize(slot + 1);
    m_values[slot] = value;
}

void VariableStore::truncate(qsizetype indexLength, int slotCount)
{
    if (indexLength < m_index.size()) {
        m_index.truncate(indexLength);
        while (!m_starts.isEmpty() && m_starts.last() >= indexLength) {
            const QString name = m_names.takeLast();
            m_starts.removeLast();
            auto it = m_offsets.find(name);
            it->removeLast();
            if (it->isEmpty())
                m_offsets.erase(it);
        }
    }
    m_count = slotCount;
}

void VariableStore::clear()
{
    *this = VariableStore{};
}

} // namespace script
