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
    m_texts = std::move(other.m_texts);
    m_textKnown = std::move(other.m_textKnown);
    m_numbers = std::move(other.m_numbers);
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
    return slot > 0 && slot < m_values.size() ? m_values[slot] : vb::Variant();
}

QString VariableStore::text(int slot) const
{
    if (slot <= 0 || slot >= m_values.size())
        return vb::CStr(vb::Variant());
    if (m_textKnown[slot])
        return m_texts[slot];
    const vb::Variant &v = m_values[slot];
    QString t = vb::CStr(v);
    if (!v.isObject()) { // an object's text is its default member's: asked anew
        m_texts[slot] = t;
        m_textKnown[slot] = true;
    }
    return t;
}

const QString *VariableStore::keptText(int slot) const
{
    if (slot <= 0 || slot >= m_values.size())
        return nullptr;
    if (!m_textKnown[slot]) {
        if (m_values[slot].isObject()) // asked anew each time: the caller asks once
            return nullptr;
        text(slot);
    }
    return &std::as_const(m_texts)[slot];
}

KnownNumber VariableStore::knownNumber(int slot) const
{
    return slot > 0 && slot < m_values.size() && m_textKnown[slot] ? m_numbers[slot] : KnownNumber();
}

void VariableStore::rememberNumber(int slot, const QString &text, KnownNumber number) const
{
    // The same shared text (or both empty) is the same text.
    if (slot > 0 && slot < m_values.size() && m_textKnown[slot] && m_texts[slot].constData() == text.constData()
        && m_texts[slot].size() == text.size())
        m_numbers[slot] = number;
}

void VariableStore::setValue(int slot, const vb::Variant &value, KnownNumber number)
{
    if (slot <= 0)
        return;
    if (m_values.size() <= slot) {
        m_values.resize(slot + 1);
        m_texts.resize(slot + 1);
        m_textKnown.resize(slot + 1);
        m_numbers.resize(slot + 1);
    }
    m_values[slot] = value;
    m_textKnown[slot] = false;
    m_numbers[slot] = number;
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
