#pragma once
// What the ads wrapper asks of modules that other parts of the system provide: the player's
// country (the wallet) and the remote overwrite of a config. Until such a module is there the
// wrapper uses the default frequencies and the local config.
#include <optional>
#include <string>
#include <string_view>

#include "kernel/modules/IModule.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {

// The player's country code, when known.
class ICountrySource : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.ICountrySource";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ICountrySource>& record);
    virtual std::optional<std::string> CountryCode() const = 0;
};

}  // namespace qorvane::core
