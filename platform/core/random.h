#pragma once

#include <QDateTime>
#include <cstdint>
#include <functional>

// The clock the program reads: tests replace it to fix seeds and printout dates.
class TClock {
public:
    virtual ~TClock() = default;
    virtual QDateTime Now() const { return QDateTime::currentDateTime(); }
};

// The runtime's linear congruential generator that the question draw relies on.
class TRandom {
public:
    // Seed from the UTC time of day: ((hour * 60 + minute) * 60 + second) * 1000 + ms.
    void SeedRandomFromClock(const TClock& clock);
    // A draw from 0 to n - 1 (0 when n is 0).
    std::uint32_t RandomBelow(std::uint32_t n);

    std::uint32_t Seed = 0;
};
