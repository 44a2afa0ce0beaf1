#pragma once

#include <cstdint>

// Milliseconds of a monotonic clock, cut to 32 bits (wraps after ~49 days).
std::uint32_t GetTickCount32();
