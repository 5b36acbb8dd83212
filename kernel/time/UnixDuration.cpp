#include "kernel/time/UnixDuration.h"

namespace vantor::core {

namespace {

// A component written with at least two digits; a negative one keeps its sign in front ("-05").
std::string TwoDigits(std::int64_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

}  // namespace

std::string UnixDuration::ToString() const {
    return TwoDigits(seconds % 60) + "s," + TwoDigits(seconds / 60 % 60) + "m," + TwoDigits(seconds / 3600 % 24) + "h";
}

}  // namespace vantor::core
