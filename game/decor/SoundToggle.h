#pragma once
// The game's sound switch: on = all sound muted. Once the App's modules are initialised it shows
// the sound module's state (without raising its change event) and then mutes or unmutes music and
// effects together on every change; the sound module keeps the switch in its saved state.
#include <string_view>

#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/widgets/SimpleToggle.h"

namespace tessary::ui {

class SoundToggle : public vantor::core::SimpleToggle {
public:
    static constexpr std::string_view kTypeName = "Tessary.UI.SoundToggle";
    static constexpr std::string_view kModuleName = "Tessary";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<SoundToggle>& record);

    void OnToggleChanged(bool value);

    void Awake() override;
    void OnDestroy() override;

private:
    platform::SubscriptionToken changedToken = 0;
};

}  // namespace tessary::ui
