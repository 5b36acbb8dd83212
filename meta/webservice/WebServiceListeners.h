#pragma once
// Scene listeners of the web-service client: each starts once the App has initialised its modules.
// - LevelAchievementHandler: every completed level counts the achievement "complete_level"; from
//   level 15 on it also asks the rate-us prompt (which keeps its own limits).
// - FundsCollectorQuestHandler: every multiplied level reward counts the quest "multiply_funds".
// - SkinUnlockAchievementHandler: a skin unlocked for `owner` counts `achievementId`.
// - OmbrixClientButton: shown while the client's gate passes (checked when the client arrives, on
//   every change of the live flag and when a level completes); a click opens the progress window.
// None of them waits for or inspects the increments.
#include <memory>
#include <string>
#include <string_view>

#include "kernel/app/AppBoot.h"
#include "meta/skins/SkinLinkFwd.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/EventInterfaces.h"

namespace vantor::core {
class IApp;
}

namespace qorvane::ombrix {

class IOmbrixClient;

// The App the listeners work with: the running App unless a host or test sets another.
class WebServiceListener : public vantor::core::AppListener {
public:
    vantor::core::IApp* app = nullptr;

protected:
    vantor::core::IApp* Owner() const;
    // Calls `action` with the client module once it is ready (at once when it is).
    void WithClient(std::function<void(const std::shared_ptr<IOmbrixClient>&)> action);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class LevelAchievementHandler : public WebServiceListener {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ombrix.LevelAchievementHandler";
    static constexpr std::string_view kModuleName = "Qorvane.Ombrix";
    static constexpr std::string_view kAchievementId = "complete_level";
    static constexpr int kRateUsFromLevel = 15;
    static void Describe(platform::json::RecordBuilder<LevelAchievementHandler>& record);

    void OnAppInitialized() override;
    void OnDestroy() override;
    void OnLevelCompleted();

private:
    uint64_t token_ = 0;
    std::weak_ptr<vantor::core::IModule> game_;
};

class FundsCollectorQuestHandler : public WebServiceListener {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ombrix.FundsCollectorQuestHandler";
    static constexpr std::string_view kModuleName = "Qorvane.Ombrix";
    static constexpr std::string_view kQuestId = "multiply_funds";
    static void Describe(platform::json::RecordBuilder<FundsCollectorQuestHandler>& record);

    void OnAppInitialized() override;
    void OnDestroy() override;

private:
    uint64_t token_ = 0;
    std::weak_ptr<vantor::core::IModule> collector_;
};

class SkinUnlockAchievementHandler : public WebServiceListener {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ombrix.SkinUnlockAchievementHandler";
    static constexpr std::string_view kModuleName = "Qorvane.Ombrix";
    static void Describe(platform::json::RecordBuilder<SkinUnlockAchievementHandler>& record);

    void OnAppInitialized() override;
    void OnDestroy() override;

    shareddata::skins::SkinOwnerLinkPtr owner;
    std::string achievementId;

private:
    uint64_t token_ = 0;
    std::weak_ptr<vantor::core::IModule> skins_;
};

class OmbrixClientButton : public WebServiceListener, public platform::ui::IPointerClickHandler {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ombrix.OmbrixClientButton";
    static constexpr std::string_view kModuleName = "Qorvane.Ombrix";
    static void Describe(platform::json::RecordBuilder<OmbrixClientButton>& record);

    void OnAppInitialized() override;
    void OnDestroy() override;
    void OnPointerClick(platform::ui::PointerEventData& eventData) override;
    // Shows or hides the button by the gate.
    void Evaluate();

    std::shared_ptr<IOmbrixClient> client;

private:
    uint64_t liveToken_ = 0, phaseToken_ = 0;
    std::weak_ptr<vantor::core::IModule> game_;
};

}  // namespace qorvane::ombrix
