/*
 * Ties the switch to the sound module in both directions: the muted state is read once after the
 * modules are ready, and later changes are written back through OnToggleChanged.
 */
#include "game/decor/SoundToggle.h"

#include "assets/sound/ISoundManager.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"

namespace tessary::ui {

using vantor::core::AppLookups;

void SoundToggle::Awake() {
    SimpleToggle::Awake();
    platform::Ref<SoundToggle> self(this);
    AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized, [self] {
        SoundToggle* toggle = self.Get();
        if (!toggle || toggle->changedToken != 0) return;
        // Set before the subscription below, so taking over the module's state cannot come back as
        // a change to write.
        if (auto sound = AppLookups::Sound()) toggle->SetValue(sound->IsMutedAll());
        toggle->changedToken = toggle->OnValueChanged().Subscribe([self](bool value) {
            if (SoundToggle* t = self.Get()) t->OnToggleChanged(value);
        });
    });
}

void SoundToggle::OnToggleChanged(bool value) {
    if (auto sound = AppLookups::Sound()) sound->SetMutedAll(value);
}

void SoundToggle::OnDestroy() {
    // Still 0 when the modules never became ready, and then there is nothing to remove.
    if (changedToken != 0) OnValueChanged().Unsubscribe(changedToken);
    changedToken = 0;
}

void SoundToggle::Describe(platform::json::RecordBuilder<SoundToggle>& record) {
    record.Base<vantor::core::SimpleToggle>();
}

}  // namespace tessary::ui
