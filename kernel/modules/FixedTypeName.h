#pragma once
// The registered name of a type that cannot carry it as members (an interface named elsewhere, a
// class of another library), in one line:
//
//     template <>
//     struct platform::reflect::TypeName<vantor::core::ITimer>
//         : vantor::core::FixedTypeName<"Vantor.Core.ITimer", "Vantor.Core"> {};
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/reflect/TypeName.h"

namespace vantor::core {

// A text given as a template argument.
template <size_t N>
struct FixedText {
    char chars[N]{};
    constexpr FixedText(const char (&text)[N]) { std::copy_n(text, N, chars); }
    constexpr std::string_view View() const { return std::string_view(chars, N - 1); }
};

template <FixedText Name, FixedText Module>
struct FixedTypeName {
    static constexpr std::string_view value = Name.View();
    static constexpr std::string_view module = Module.View();
};

}  // namespace vantor::core
