#pragma once
// Helpers shared by the generic link forms.
#include <memory>
#include <type_traits>

#include "assets/links/ILinked.h"
#include "assets/links/Link.h"
#include "platform/assets/Asset.h"

namespace vantor::core::detail {

// Present, and for engine assets not destroyed.
template <typename T>
bool IsPresent(const std::shared_ptr<T>& value) {
    if (!value) return false;
    if constexpr (std::is_base_of_v<platform::Asset, T>)
        return !value->destroyed();
    else if constexpr (std::is_polymorphic_v<T>) {
        if (auto* asset = dynamic_cast<const platform::Asset*>(value.get())) return !asset->destroyed();
        return true;
    } else
        return true;
}

// Gives `link` to the value when it is an ILinked and the link is held by std::shared_ptr.
template <typename T>
void InitializeLinked(Link& link, T* value) {
    if constexpr (std::is_polymorphic_v<T>) {
        auto* linked = dynamic_cast<ILinked*>(value);
        if (!linked) return;
        if (auto self = link.weak_from_this().lock()) linked->SetLink(self);
    }
}

}  // namespace vantor::core::detail
