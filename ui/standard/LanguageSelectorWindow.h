#pragma once
// The language list: one button per available language, the current one framed. A click sets the
// language and moves the frame; the window stays open.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/device/DeviceLanguage.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericImage.h"
#include "ui/adapters/GenericText.h"
#include "ui/lists/ElementSet.h"
#include "ui/windows/WindowWithArgs.h"

namespace vantor::core {
class ILocalizationManager;
}

namespace vantor::utils::ui {

struct LanguageView {
    platform::device::DeviceLanguage Language{};
    std::string Icon;  // the picture's address
    bool IsCurrentLanguage = false;
};

class LanguageButton : public ElementFor<LanguageView> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.LanguageButton";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<LanguageButton>& record);
    void OnClicked() override {}
    void OnSetUp(const LanguageView& lang) override;

    vantor::core::GenericImage icon;
    vantor::core::GenericText languageName;
    platform::Ref<platform::GameObject> selectionFrame;
};

class LanguageSelectorWindow : public vantor::core::WindowWithArgs<std::shared_ptr<vantor::core::ILocalizationManager>> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.LanguageSelectorWindow";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<LanguageSelectorWindow>& record);
    using Self = LanguageSelectorWindow;

    void OnStartShowing(const std::shared_ptr<vantor::core::ILocalizationManager>& local) override;
    void UpdateContnent();
    void OnLanguageButtonClick(ElementFor<LanguageView>& button);

    platform::Ref<ElementSet> languageButtonSet;
    std::vector<LanguageView> languageViews;
};

}  // namespace vantor::utils::ui
