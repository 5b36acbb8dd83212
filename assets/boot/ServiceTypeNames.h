#pragma once
// Registered names of the asset layer's service interfaces, which carry no names of their own.
// Include this wherever such an interface is registered or found in a type registry by its C++
// type, so that every use names it the same.
#include <string_view>

#include "assets/localization/ILocalizationManager.h"
#include "assets/net/INetworkManager.h"
#include "assets/save/ISaveStorage.h"
#include "platform/reflect/TypeName.h"

template <>
struct platform::reflect::TypeName<vantor::core::ISaveStorage> {
    static constexpr std::string_view value = "Vantor.Core.ISaveStorage";
    static constexpr std::string_view module = "Vantor.Core";
};
template <>
struct platform::reflect::TypeName<vantor::core::INetworkManager> {
    static constexpr std::string_view value = "Vantor.Core.INetworkManager";
    static constexpr std::string_view module = "Vantor.Core";
};
template <>
struct platform::reflect::TypeName<vantor::core::ILocalizationManager> {
    static constexpr std::string_view value = "Vantor.Core.ILocalizationManager";
    static constexpr std::string_view module = "Vantor.Core";
};
