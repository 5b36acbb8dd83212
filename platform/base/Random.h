#pragma once
// Random numbers. Two generators exist, as in the system: the engine's (`EngineRandom()`, used for
// level draws, drops and delays) and the shared one of the helpers (`SharedRandom()`, used for
// random picks and shuffles). Both are replaceable and reseedable for tests.
#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    // Integer in [lo, hi); lo when the range is empty (hi <= lo).
    int32_t Range(int32_t lo, int32_t hi) {
        if (hi <= lo) return lo;
        return int32_t(std::uniform_int_distribution<int64_t>(lo, int64_t(hi) - 1)(engine_));
    }
    // Float in [lo, hi], both ends included; lo when hi <= lo.
    float Range(float lo, float hi) {
        if (!(hi > lo)) return lo;
        return lo + (hi - lo) * Value();
    }
    // Float in [0, 1], both ends included.
    float Value() {
        // 2^24 + 1 equally spaced values including 0 and 1.
        uint32_t bits = std::uniform_int_distribution<uint32_t>(0, 1u << 24)(engine_);
        return float(bits) / float(1u << 24);
    }
    // Double in [0, 1).
    double NextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
    // Integer in [0, max); 0 when max <= 0.
    int32_t Next(int32_t max) { return Range(0, max); }

    std::mt19937_64& Engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};

Random& EngineRandom();
Random& SharedRandom();

}  // namespace platform
