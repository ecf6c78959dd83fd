#include "arrays.h"

namespace script {

ScriptArrays::Store ScriptArrays::store(long arrayNo, long index, const vb::Variant &value)
{
    if (!validNumber(arrayNo))
        return Store::BadArray;
    if (index < 0)
        return Store::Ok; // VB raised; errors are ignored here
    if (index > kMaxIndex)
        return Store::IndexTooLarge;
    QList<vb::Variant> &a = m_arrays[arrayNo];
    if (index >= a.size())
        a.resize(index + 1);
    a[index] = value;
    return Store::Ok;
}

long ScriptArrays::upperBound(long arrayNo) const
{
    return validNumber(arrayNo) ? long(m_arrays[arrayNo].size()) - 1 : -1;
}

void ScriptArrays::erase(long arrayNo)
{
    if (validNumber(arrayNo))
        m_arrays[arrayNo].clear();
}

vb::Variant ScriptArrays::element(long arrayNo, long index) const
{
    if (!validNumber(arrayNo) || index < 0 || index >= m_arrays[arrayNo].size())
        return {};
    return m_arrays[arrayNo][index];
}

void ScriptArrays::clear()
{
    for (auto &a : m_arrays)
        a.clear();
    m_handedOut = 0;
}

} // namespace script
