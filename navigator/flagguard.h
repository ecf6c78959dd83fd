#pragma once
// Sets a window flag for a scope and puts the previous value back on leaving,
// whatever way the scope is left.
namespace navigator {

class FlagGuard {
public:
    explicit FlagGuard(bool &flag, bool value = true) : m_flag(flag), m_previous(flag) { m_flag = value; }
    ~FlagGuard() { m_flag = m_previous; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &m_flag;
    bool m_previous;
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

} // namespace navigator
