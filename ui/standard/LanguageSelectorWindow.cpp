/*
 * Builds the language list from the localization manager held in Arguments and binds it to a set
 * of buttons. A click goes from the button to OnLanguageButtonClick, which changes the language
 * and then rebuilds the whole list, so the frame is derived from the manager's current language
 * and not moved by hand.
 */
#include "ui/standard/LanguageSelectorWindow.h"

#include "assets/links/SpriteLink.h"
#include "assets/localization/ILocalizationManager.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace vantor::utils::ui {

void LanguageButton::OnSetUp(const LanguageView& lang) {
    // With no icon address the image is not touched, so a button bound again keeps the sprite it
    // had.
    if (icon.HasValue() && !lang.Icon.empty())
        if (vantor::core::IImage* image = icon.Value()) image->SetSprite(std::make_shared<vantor::core::SpriteLink>(lang.Icon));
    // Shows the name of the enum value, not a localized text.
    languageName.SetText(std::string(platform::device::EnumName(lang.Language)));
    // Set both ways, because a button bound again may still show the frame from before.
    if (platform::GameObject* frame = selectionFrame.Get()) frame->SetActive(lang.IsCurrentLanguage);
}

void LanguageSelectorWindow::OnStartShowing(const std::shared_ptr<vantor::core::ILocalizationManager>& local) {
    WindowWithArgs::OnStartShowing(local);
    UpdateContnent();
}

void LanguageSelectorWindow::UpdateContnent() {
    languageViews.clear();
    const auto& local = Arguments;
    // The list is already cleared here, but the button set keeps what it last showed.
    if (!local) return;
    const platform::device::DeviceLanguage current = local->CurrentLanguage();
    // With three languages and the second one current, the flags come out false, true, false.
    for (platform::device::DeviceLanguage language : local->GetAvailableLanguages())
        languageViews.push_back(LanguageView{language, local->GetLanguageIcon(language), language == current});
    if (ElementSet* set = languageButtonSet.Get())
        set->SetUp<LanguageButton, LanguageView>(
            languageViews, ElementClick<LanguageView>::Of(this, &LanguageSelectorWindow::OnLanguageButtonClick));
}

void LanguageSelectorWindow::OnLanguageButtonClick(ElementFor<LanguageView>& button) {
    if (!Arguments) return;
    // Copy: rebinding below rewrites the button's value while its click is being raised.
    const platform::device::DeviceLanguage language = button.GetValue().Language;
    // Must come before the rebuild, which reads CurrentLanguage to decide which button is framed.
    Arguments->SetLanguage(language);
    UpdateContnent();
}

void LanguageButton::Describe(platform::json::RecordBuilder<LanguageButton>& record) {
    record.Base<Element>()
        .Field("icon", &LanguageButton::icon)
        .Field("languageName", &LanguageButton::languageName)
        .Field("selectionFrame", &LanguageButton::selectionFrame);
}

void LanguageSelectorWindow::Describe(platform::json::RecordBuilder<LanguageSelectorWindow>& record) {
    // The list of views is not recorded, as UpdateContnent fills it anew.
    record.Base<vantor::core::Window>().Field("languageButtonSet", &LanguageSelectorWindow::languageButtonSet);
}

}  // namespace vantor::utils::ui
