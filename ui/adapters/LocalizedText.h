#pragma once
// A label that shows the localized text of its key. Once the App has reached
// CoreModulesInitialized it follows the localization module: it subscribes to language changes
// when it starts (every started label is rewritten then, also a disabled one) and translates again
// on every enable. The subscription ends when the component is destroyed.
#include <string_view>
#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/IText.h"

namespace vantor::core {
class ILocalizationManager;
}

namespace vantor::utils::ui {

class LocalizedText : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.LocalizedText";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<LocalizedText>& record);
    std::string key;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Translate();

protected:
    // The label to write: the first component of its own object implementing IText.
    virtual vantor::core::IText* GetText();

private:
    platform::Ref<vantor::core::IText> text;
    std::weak_ptr<vantor::core::ILocalizationManager> subscribedTo;
    platform::SubscriptionToken subscription = 0;
};

}  // namespace vantor::utils::ui

namespace qorvane::utils::ui {

// A localized label that writes the rich-text adapter on its own object.
class LocalizedRichText : public vantor::utils::ui::LocalizedText {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.LocalizedRichText";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<LocalizedRichText>& record);

protected:
    vantor::core::IText* GetText() override;
};

}  // namespace qorvane::utils::ui
