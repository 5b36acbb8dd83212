#pragma once
// Text keys to texts in the player's language. Keys are looked up exactly as written, trimmed of
// white space at both ends; a key known in no language shows as itself.
//
// The module contract (IModule) is added to the bases once the kernel's module bases are wired.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/modules/FixedTypeName.h"
#include "assets/helpers/CompositeFormat.h"
#include "platform/base/Event.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class ILocalizationManager {
public:
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ILocalizationManager>& record);
    virtual ~ILocalizationManager() = default;

    // The languages offered to the player, in display order, as configured now.
    virtual std::vector<platform::device::DeviceLanguage> GetAvailableLanguages() const = 0;
    virtual platform::device::DeviceLanguage CurrentLanguage() const = 0;
    virtual std::string GetText(std::string_view key) = 0;
    // The key's text used as a composite format ("{0}", "{1}" ...) filled with `args`.
    virtual std::string GetText(std::string_view key, const FormatArguments& args) = 0;
    virtual platform::SubscriptionToken AddOnLanguageChanged(std::function<void()> handler) = 0;
    virtual bool RemoveOnLanguageChanged(platform::SubscriptionToken token) = 0;
    // Switches the language, raises OnLanguageChanged and saves the choice.
    virtual void SetLanguage(platform::device::DeviceLanguage language) = 0;
    // The address of the language's icon; "" when no offered language has it.
    virtual std::string GetLanguageIcon(platform::device::DeviceLanguage language) const = 0;
};

}  // namespace vantor::core

template <>
struct platform::reflect::TypeName<vantor::core::ILocalizationManager>
    : vantor::core::FixedTypeName<"Vantor.Core.ILocalizationManager", "Vantor.Core"> {};
