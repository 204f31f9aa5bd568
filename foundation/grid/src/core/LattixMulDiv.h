#pragma once

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0
// (the rule of the sizes the grid stores relative to its font).
inline int LattixMulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long n = static_cast<long long>(a) * b;
    const long long half = (c > 0 ? c : -c) / 2;
    const bool negative = (n < 0) != (c < 0);
    const long long q = ((n < 0 ? -n : n) + half) / (c < 0 ? -c : c);
    return static_cast<int>(negative ? -q : q);
}
