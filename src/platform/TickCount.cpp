/*
 * Reads steady-clock milliseconds; the cast through uint64 keeps their low 32 bits as a modular
 * wrap.
 */
#include "platform/TickCount.h"

#include <chrono>

std::uint32_t GetTickCount32()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}
