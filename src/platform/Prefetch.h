#pragma once

// Asks the processor to bring the memory at p into the cache ahead of its
// use: for reads in random order whose addresses are known a few steps
// early, which would otherwise each wait for memory in turn. Never faults;
// does nothing where the compiler offers no way to ask.
inline void Prefetch(const void* p)
{
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    static_cast<void>(p);
#endif
}
