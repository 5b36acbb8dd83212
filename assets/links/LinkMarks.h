#pragma once
// Class marks of link and asset classes.
//
// Compile-time form (read by the templates; C++ name lookup inherits them from base classes):
//   static constexpr std::string_view kLinkFolder = "Sprites";   on a link class: its address folder
//   static constexpr bool kPrewarmAsset = true;                  on an asset kind read synchronously
// Run-time form (read through the type registry, with base-class marks): the keys below; the
// LinkFolder mark carries the folder as a std::string. FlatHierarchy, PrewarmAsset and the link
// filters are read by nothing at run time and are kept for the content tools.
#include <string>
#include <string_view>
#include <type_traits>

namespace vantor::core {

namespace marks {
inline constexpr const char* LinkFolder = "LinkFolder";
inline constexpr const char* FlatHierarchy = "FlatHierarchy";
inline constexpr const char* PrewarmAsset = "PrewarmAsset";
inline constexpr const char* WarmUpInstance = "WarmUpInstance";
}  // namespace marks

template <typename L>
std::string LinkFolderOf() {
    if constexpr (requires { std::string_view(L::kLinkFolder); })
        return std::string(L::kLinkFolder);
    else
        return std::string();
}

template <typename T>
constexpr bool IsPrewarmAsset() {
    if constexpr (requires { T::kPrewarmAsset; })
        return T::kPrewarmAsset;
    else
        return false;
}

}  // namespace vantor::core
