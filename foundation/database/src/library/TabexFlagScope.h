#pragma once

// A flag that is up while a scope runs and down once it ends, also when an
// exception passes through.

template <class T> class TabexFlagScope
{
public:
    explicit TabexFlagScope(T& flag)
        : m_flag(flag)
    {
        m_flag = T(1);
    }
    ~TabexFlagScope() { m_flag = T(0); }
    TabexFlagScope(const TabexFlagScope&) = delete;
    TabexFlagScope& operator=(const TabexFlagScope&) = delete;

private:
    T& m_flag;
};
