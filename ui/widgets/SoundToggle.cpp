/*
 * Binds a toggle to the sound manager's mute state, where on means muted. The binding waits until
 * the application's modules are initialized.
 */
#include "ui/widgets/SoundToggle.h"

#include "assets/sound/ISoundManager.h"
#include "platform/json/RecordBuilder.h"
#include "ui/pools/AppLookups.h"

namespace vantor::utils::ui {

using vantor::core::AppLookups;

void SoundToggle::Awake() {
    platform::Ref<SoundToggle> self(this);
    AppLookups::WaitForState(vantor::core::AppState::ModulesInitialized, [self] {
        SoundToggle* toggle = self.Get();
        if (!toggle) return;
        auto sound = AppLookups::Sound();
        if (!sound) return;
        // Written before the subscription and without an event, so reading the state never sets it
        // again.
        toggle->isOn = sound->IsMutedAll();
        toggle->UpdateGraphics();
        // A weak pointer keeps the toggle's listener from prolonging the manager's life.
        std::weak_ptr<vantor::sound::ISoundManager> weak = sound;
        toggle->onValueChanged.Subscribe([weak](bool value) {
            if (auto s = weak.lock()) s->SetMutedAll(value);
        });
    });
}

void SoundToggle::Describe(platform::json::RecordBuilder<SoundToggle>& record) { record.Base<SimpleToggle>(); }

}  // namespace vantor::utils::ui
