#pragma once
// The toggle bound to the sound module's mute switch (on = everything muted): once the App's
// modules are initialised it shows the module's state and mutes or unmutes on every change.
#include <string_view>
#include "platform/json/RecordBuilderFwd.h"
#include "ui/widgets/SimpleToggle.h"

namespace vantor::utils::ui {

class SoundToggle : public vantor::core::SimpleToggle {
public:
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.SoundToggle";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<SoundToggle>& record);
    void Awake() override;
};

}  // namespace vantor::utils::ui
