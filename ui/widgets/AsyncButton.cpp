/*
 * Guards an operation against repeated clicks and swaps two object groups while it runs. Awake
 * routes the button's click to OnClick, which starts the stored operation, and a shared finish
 * step restores the idle state when its promise settles.
 */
#include "ui/widgets/AsyncButton.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

platform::ui::Button* AsyncButton::Button() {
    // A failed lookup is not remembered: the next call searches again.
    if (!button) button.Reset(GetComponent<platform::ui::Button>());
    return button.Get();
}

void AsyncButton::Awake() {
    platform::Ref<AsyncButton> self(this);
    if (platform::ui::Button* b = Button())
        b->onClick.Subscribe([self] {
            if (AsyncButton* async = self.Get()) async->OnClick();
        });
}

void AsyncButton::OnEnable() { ShowGroups(false); }

void AsyncButton::ShowGroups(bool busy) {
    if (platform::GameObject* g = loadingGroup.Get()) g->SetActive(busy);
    if (platform::GameObject* g = mainGroup.Get()) g->SetActive(!busy);
}

void AsyncButton::OnClick() {
    if (!promise || loading) return;
    // Set before the operation runs, so a click raised from inside it is already ignored.
    loading = true;
    IPromisePtr<> running;
    try {
        running = promise();
    } catch (...) {
        // An operation that fails before it returns leaves the button usable.
        loading = false;
        throw;
    }
    // Reached only when the operation has returned; one that throws never shows the loading group.
    ShowGroups(true);
    platform::Ref<AsyncButton> self(this);
    auto finish = [self] {
        if (AsyncButton* async = self.Get()) {
            async->ShowGroups(false);
            async->loading = false;
        }
    };
    // An operation may return no promise; it then counts as finished at once.
    if (!running) {
        finish();
        return;
    }
    running->Always(finish);
}

void AsyncButton::Describe(platform::json::RecordBuilder<AsyncButton>& record) {
    record.Base<platform::Component>()
        .Field("loadingGroup", &AsyncButton::loadingGroup)
        .Field("mainGroup", &AsyncButton::mainGroup);
}

}  // namespace vantor::core
