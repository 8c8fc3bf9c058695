// A broken promise of the code under test stops the fuzzer at once, with the
// input that broke it.
#pragma once

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}
