#pragma once

// Where a call came from, taken as a default argument: `void F(CallSite where = CallSite::Current())`.
// std::source_location needs a compiler built-in that not every compiler we build with has; the
// file, line and function built-ins below are in both g++ and clang.

namespace platform {

struct CallSite {
    const char* file = "";
    const char* function = "";
    unsigned line = 0;

    static constexpr CallSite Current(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                                      unsigned line = __builtin_LINE()) noexcept {
        return CallSite{file, function, line};
    }
    constexpr const char* file_name() const noexcept { return file; }
    constexpr const char* function_name() const noexcept { return function; }
    constexpr unsigned line_number() const noexcept { return line; }
};

}  // namespace platform
