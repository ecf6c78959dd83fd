#pragma once
// Scope guards for flags that keep handlers quiet: restored on every exit,
// exceptions included.

namespace vb {

// Sets a flag for one scope and puts the old value back on leaving it.
class FlagGuard {
public:
    explicit FlagGuard(bool &flag, bool value = true) : m_flag(flag), m_old(flag) { m_flag = value; }
    ~FlagGuard() { m_flag = m_old; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

// Clears a flag on leaving the scope: for flags a routine sets part-way and
// must never leave set.
class ClearOnExit {
public:
    explicit ClearOnExit(bool &flag) : m_flag(flag) {}
    ~ClearOnExit() { m_flag = false; }
    ClearOnExit(const ClearOnExit &) = delete;
    ClearOnExit &operator=(const ClearOnExit &) = delete;

private:
    bool &m_flag;
};

} // namespace vb
