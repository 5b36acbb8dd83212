#pragma once
// The boot loading screen: while shown, its bar creeps toward full at half its length per second
// of game time, whatever the real progress; a reported progress replaces the shown value (forward
// or back) and the creep goes on from there.
#include <string_view>
#include <string>

#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericText.h"
#include "ui/adapters/ProgressBar.h"
#include "ui/widgets/ILoadingScreen.h"

namespace vantor::core {

class LoadingScreen : public platform::Component, public ILoadingScreen {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Vantor.Core.LoadingScreen";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<LoadingScreen>& record);
    ProgressBar loadingBar;
    GenericText versionText;
    float currentLoadingProgress = 0;

    IPromisePtr<> Show() override;
    IPromisePtr<> Hide() override;
    void SetLoadProgress(float progress) override { currentLoadingProgress = progress; }
    void SetVersion(std::string version) override { versionText.SetText(std::move(version)); }
    void Update() override;
};

}  // namespace vantor::core
