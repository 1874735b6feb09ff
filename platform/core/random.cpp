/*
 * Seeds a linear congruential generator from the clock's UTC time of day, and draws bounded
 * numbers from its 32-bit state.
 */
#include "random.h"

void TRandom::SeedRandomFromClock(const TClock& clock) {
    const QTime t = clock.Now().toUTC().time();
    Seed = static_cast<std::uint32_t>(((t.hour() * 60 + t.minute()) * 60 + t.second()) * 1000 +
                                      t.msec());
}

std::uint32_t TRandom::RandomBelow(std::uint32_t n) {
    Seed = Seed * 134775813u + 1u;
    // The top 32 bits of n times the wrapped Seed scale it onto 0 to n - 1; for example, Seed 2^31
    // with n 10 gives 5.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(n) * Seed) >> 32);
}
