#pragma once
// Registered names of the asset layer's service interfaces, which carry no names of their own.
// Include this wherever such an interface is registered or found in a type registry by its C++
// type, so that every use names it the same.
#include <string_view>

#include "assets/localization/ILocalizationManager.h"
#include "assets/net/INetworkManager.h"
#include "assets/save/ISaveStorage.h"
#include "kernel/FixedTypeName.h"

template <>
struct platform::reflect::TypeName<vantor::core::ISaveStorage>
    : vantor::core::FixedTypeName<"Vantor.Core.ISaveStorage", "Vantor.Core"> {};
template <>
struct platform::reflect::TypeName<vantor::core::INetworkManager>
    : vantor::core::FixedTypeName<"Vantor.Core.INetworkManager", "Vantor.Core"> {};
template <>
struct platform::reflect::TypeName<vantor::core::ILocalizationManager>
    : vantor::core::FixedTypeName<"Vantor.Core.ILocalizationManager", "Vantor.Core"> {};
