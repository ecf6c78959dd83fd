#pragma once
// The twenty script arrays vArr(1..20): dynamic Variant arrays, lower bound 0,
// grown by stores; scripts use indexes from 1.

#include <runtime/variant.h>

#include <QList>

#include <array>

namespace script {

class ScriptArrays {
public:
    static constexpr int kCount = 20;
    static constexpr long kMaxIndex = 1'000'000; // a larger store is a script error

    enum class Store { Ok, BadArray, IndexTooLarge };

    int handedOut() const { return m_handedOut; }
    int handOut() { return ++m_handedOut; } // numbers are never reused in a run

    Store store(long arrayNo, long index, const vb::Variant &value);
    // -1 when the array has no elements.
    long upperBound(long arrayNo) const;
    void erase(long arrayNo);
    // Empty above the bound.
    vb::Variant element(long arrayNo, long index) const;
    static bool validNumber(long arrayNo) { return arrayNo >= 1 && arrayNo <= kCount; }
    void clear();

private:
    std::array<QList<vb::Variant>, kCount + 1> m_arrays;
    int m_handedOut = 0;
};

} // namespace script
