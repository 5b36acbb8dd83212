#pragma once
// A point in time as whole Unix seconds; 0 means that no time is set.
#include <cstdint>

#include "kernel/time/DateTime.h"

namespace vantor::core {

struct UnixTimestamp {
    std::int64_t timestampSeconds = 0;

    UnixTimestamp() = default;
    explicit UnixTimestamp(std::int64_t seconds) : timestampSeconds(seconds) {}
    explicit UnixTimestamp(const vantor::core::DateTime& date) : timestampSeconds(date.ToUnixSeconds()) {}

    bool HasValue() const { return timestampSeconds != 0; }
    // The UTC calendar date and time.
    vantor::core::DateTime DateTime() const { return vantor::core::DateTime::FromUnixSeconds(timestampSeconds); }

    friend bool operator==(const UnixTimestamp&, const UnixTimestamp&) = default;
};

}  // namespace vantor::core
