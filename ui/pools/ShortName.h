#pragma once
// The short name of a C++ type as messages print it ("IText", "PopUpWindow"): the class name
// without namespaces or template arguments' namespaces, taken from the compiler's signature text.
#include <string>
#include <string_view>

namespace vantor::core {

namespace detail {
template <typename T>
constexpr std::string_view RawTypeName() {
    std::string_view text = __PRETTY_FUNCTION__;
    const std::string_view marker = "T = ";
    size_t start = text.find(marker);
    if (start == std::string_view::npos) return text;
    start += marker.size();
    size_t end = text.find_first_of(";]", start);
    return text.substr(start, end - start);
}
}  // namespace detail

template <typename T>
std::string ShortName() {
    std::string_view full = detail::RawTypeName<T>();
    // Drop the namespaces of the outer name (before any template argument list).
    size_t angle = full.find('<');
    std::string_view head = full.substr(0, angle);
    size_t colon = head.rfind("::");
    std::string_view name = colon == std::string_view::npos ? full : full.substr(colon + 2);
    return std::string(name);
}

}  // namespace vantor::core
