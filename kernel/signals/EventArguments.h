#pragma once
#include <string_view>

#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

// Base of the argument assets that designers make and pass to GlobalEvent::Invoke(arguments).
class EventArguments : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.EventArguments";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<EventArguments>& record);
};

}  // namespace vantor::core
