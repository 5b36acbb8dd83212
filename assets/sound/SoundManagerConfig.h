#pragma once
#include <string_view>

#include "kernel/modules/ModuleConfig.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::sound {

// Configuration asset of the sound module.
class SoundManagerConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Vantor.Sound.SoundManagerConfig";
    static constexpr std::string_view kModuleName = "Vantor.Sound";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<SoundManagerConfig>& record);

    // The most pooled sources (loop players) one channel may own.
    int maxActivePlayerCount = 10;
    // The pooled sources each channel creates at start.
    int startPlayersAmount = 3;
};

}  // namespace vantor::sound
