/*
 * Gives the account widgets one place to find the App, localize text and print player names. The
 * widgets' lookups go through App(), so an App set by a test replaces the running one for them.
 */
#include "services/backend/ui/AccountUi.h"

#include "assets/localization/ILocalizationManager.h"
#include "kernel/app/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "ui/pools/AppLookups.h"

namespace qorvane::utils::ui {

namespace {
vantor::core::IApp* appOverride = nullptr;
}

vantor::core::IApp* AccountUi::App() { return appOverride ? appOverride : vantor::core::App::Core(); }

void AccountUi::SetApp(vantor::core::IApp* app) { appOverride = app; }

void AccountUi::ShowName(const vantor::core::GenericText& label, const std::string& name) {
    if (!label.HasValue()) return;
    // Markup must be off before the text is set; a label without a Text component still gets the
    // name.
    if (platform::Transform* where = label.Transform())
        if (auto* text = where->gameObject()->GetComponent<platform::ui::Text>()) text->SetRichText(false);
    label.SetText(name);
}

std::string AccountUi::Text(const std::string& key) {
    auto local = vantor::core::AppLookups::Localization();
    return local ? local->GetText(key) : key;
}

}  // namespace qorvane::utils::ui
