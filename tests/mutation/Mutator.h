// Deterministic damage done to a valid input: the same loader name, seed input
// and iteration always give the same bytes, so a failing iteration can be run
// again alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using MutationBytes = std::vector<unsigned char>;

// SplitMix64: small, fast, and the same on every compiler and word size.
class CMutationRandom {
public:
    explicit CMutationRandom(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number in [0, bound); 0 when bound is 0.
    size_t Below(size_t bound) { return bound ? static_cast<size_t>(Next() % bound) : 0; }

private:
    std::uint64_t m_state;
};

// The fixed seed of every run; a loader's own sequence starts from it and
// its name, and each iteration from that and its number.
constexpr std::uint64_t kMutationSeed = 0x4C6F7276616E6531ull;

inline std::uint64_t MutationStream(const std::string& loader, unsigned iteration)
{
    std::uint64_t h = kMutationSeed;
    for (unsigned char c : loader)
        h = (h ^ c) * 0x100000001B3ull;
    return h ^ (static_cast<std::uint64_t>(iteration) * 0xD1B54A32D192ED03ull);
}

// One to four changes of the kinds that break readers: flipped bits, bytes
// and 16- or 32-bit fields set to extremes or to sizes, cuts, and chunks
// copied, moved in or dropped.
inline MutationBytes Mutate(const MutationBytes& seed, CMutationRandom& random)
{
    static const unsigned char kBytes[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0xFE};
    static const std::uint32_t kFields[] = {0,           0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 1,          2,
                                            3,           0xFFFFu,     0x7FFFu,     0x8000u,     0x10000u,   0x40000000u,
                                            0xFFFFFFFEu, 0x00FFFFFFu, 0x1000u,     0x100000u,   0x7FFFFFFEu};
    MutationBytes b = seed;
    const unsigned nChanges = 1 + static_cast<unsigned>(random.Below(8) / 3 + random.Below(2)); // mostly 1 or 2
    for (unsigned n = 0; n < nChanges && !b.empty(); ++n) {
        const size_t at = random.Below(b.size());
        auto putField = [&](size_t width, std::uint32_t value) {
            for (size_t i = 0; i < width && at + i < b.size(); ++i)
                b[at + i] = static_cast<unsigned char>(value >> (8 * i));
        };
        switch (random.Below(10)) {
        case 0: // one bit
            b[at] ^= static_cast<unsigned char>(1u << random.Below(8));
            break;
        case 1: // a byte at random
            b[at] = static_cast<unsigned char>(random.Next());
            break;
        case 2:
            b[at] = kBytes[random.Below(sizeof kBytes)];
            break;
        case 3:
        case 4: { // a 32-bit field: an extreme, the file's size, or a value near the one held
            std::uint32_t value = kFields[random.Below(sizeof kFields / sizeof kFields[0])];
            const unsigned kind = static_cast<unsigned>(random.Below(4));
            if (kind == 0)
                value = static_cast<std::uint32_t>(b.size() + random.Below(3) - 1);
            else if (kind == 1 && at + 4 <= b.size()) {
                const std::uint32_t held = b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
                value = held + static_cast<std::uint32_t>(random.Below(9)) - 4;
            }
            putField(4, value);
            break;
        }
        case 5: // a 16-bit field
            putField(2, kFields[random.Below(sizeof kFields / sizeof kFields[0])]);
            break;
        case 6: // cut short
            b.resize(at);
            break;
        case 7: { // a chunk repeated in place
            const size_t length = 1 + random.Below(std::min<size_t>(b.size() - at, 64));
            MutationBytes chunk(b.begin() + at, b.begin() + at + length);
            b.insert(b.begin() + at, chunk.begin(), chunk.end());
            break;
        }
        case 8: { // a chunk copied over another place
            const size_t length = 1 + random.Below(std::min<size_t>(b.size() - at, 64));
            MutationBytes chunk(b.begin() + at, b.begin() + at + length);
            const size_t to = random.Below(b.size());
            for (size_t i = 0; i < length && to + i < b.size(); ++i)
                b[to + i] = chunk[i];
            break;
        }
        default: { // a chunk dropped
            const size_t length = 1 + random.Below(std::min<size_t>(b.size() - at, 64));
            b.erase(b.begin() + at, b.begin() + at + length);
            break;
        }
        }
    }
    return b;
}
