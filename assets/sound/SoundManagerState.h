#pragma once
// The saved record of the sound module: the mute switch of each channel and the vibration switch.
// Kept by the save storage under "Vantor.Sound.SoundManagerState" in the unlinked bucket.
#include <string_view>
#include <vector>

#include "assets/sound/SoundType.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::sound {

class SoundManagerState {
public:
    static constexpr std::string_view kTypeName = "Vantor.Sound.SoundManagerState";
    static constexpr std::string_view kModuleName = "Vantor.Sound";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<SoundManagerState>& record);

    class SoundTypeState {
    public:
        static constexpr std::string_view kTypeName = "Vantor.Sound.SoundManagerState+SoundTypeState";
        static constexpr std::string_view kModuleName = "Vantor.Sound";
        // Its saved fields, for the type registry.
        static void Describe(platform::json::RecordBuilder<SoundTypeState>& record);

        SoundType type = SoundType::SFX;
        bool muted = false;
    };

    // A new record has no entries (the module's first-run state lists both channels).
    std::vector<SoundTypeState> statesByType;
    bool enableVibration = true;
};

}  // namespace vantor::sound
