#pragma once
// Saved numbers that drive play are checked when their record is read. A value outside its sound
// range is logged as a warning that names the record, the field and the value, and play goes on
// from the nearest sound value (what the caller stores back into the record).
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/base/Format.h"
#include "platform/base/Log.h"

namespace vantor::core {

// Logs that `record`.`field` held `value` and play goes on from `replacement`.
inline void WarnUnsoundSavedValue(std::string_view record, std::string_view field, std::string_view value,
                                  std::string_view replacement) {
    platform::Log::Warning(platform::Format("The saved {0} has {1} = {2}, which is out of range; play goes on from {3}",
                                            std::string(record), std::string(field), std::string(value),
                                            std::string(replacement)));
}

// `value` clamped into [min, max]; a value outside is logged (see above).
template <typename T>
T CheckSavedRange(std::string_view record, std::string_view field, T value, T min, T max) {
    const T sound = std::clamp(value, min, max);
    if (sound != value) WarnUnsoundSavedValue(record, field, std::to_string(value), std::to_string(sound));
    return sound;
}

}  // namespace vantor::core
