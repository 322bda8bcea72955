// Included first in every source of the fuzz build (clang): the GCC built-ins
// of binary128 that clang lacks, mapped onto the quadmath library or onto the
// exact conversion of the double built-ins.
#pragma once

#if defined(__clang__)
#define __builtin_huge_valq() ((__float128)__builtin_huge_val())
#define __builtin_infq() ((__float128)__builtin_inf())
#define __builtin_nanq(tag) nanq(tag)
#define __builtin_fabsq(x) fabsq(x)
#define __builtin_copysignq(x, y) copysignq(x, y)
#endif
