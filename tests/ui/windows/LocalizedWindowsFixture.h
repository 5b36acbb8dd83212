#pragma once
// The windows fixture with a real frame timer, the fake localization, and App states that are
// always reached; with helpers that build a window template's parts (children, rich-text labels).
#include <functional>
#include <memory>
#include <string>

#include "kernel/timer/CoroutineTimer.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "ui/adapters/RichTextWrapper.h"

namespace wintest {

struct LocalizedWindowsFixture : WindowsFixture {
    std::shared_ptr<uitest::FakeLocalization> local = std::make_shared<uitest::FakeLocalization>();
    CoroutineTimer* timer = nullptr;

    LocalizedWindowsFixture() {
        timer = CoroutineTimer::Create();
        AppLookups::Hooks hooks;
        hooks.timer = [this]() -> ITimer* { return timer; };
        hooks.localization = [this]() -> std::shared_ptr<ILocalizationManager> { return local; };
        hooks.waitForState = [](AppState, std::function<void()> action) { action(); };
        AppLookups::Install(std::move(hooks));
    }
    ~LocalizedWindowsFixture() override {
        AppLookups::Reset();
        platform::Time::SetTimeScale(1);
    }

    GameObject* Child(platform::Component* parent, const std::string& name) {
        return GameObject::Create<platform::ui::RectTransform>(name, &parent->transform());
    }
    // A child with a text and the rich-text adapter over it.
    GameObject* Label(platform::Component* parent, const std::string& name) {
        GameObject* object = Child(parent, name);
        object->AddComponent<platform::ui::Text>();
        object->AddComponent<qorvane::utils::ui::RichTextWrapper>();
        return object;
    }
};

}  // namespace wintest
