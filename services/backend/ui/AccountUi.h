#pragma once
// What the account, leaderboard and social widgets share: how they reach the App's modules (the
// running App unless a test sets another one) and how they show names that players chose.
#include <memory>
#include <string>

#include "kernel/app/IApp.h"
#include "ui/adapters/GenericText.h"

namespace qorvane::utils::ui {

class AccountUi {
public:
    // The App the widgets look their modules up in; the running App when none was set.
    static vantor::core::IApp* App();
    // Tests: the App to use instead of the running one (null: back to the running one).
    static void SetApp(vantor::core::IApp* app);

    template <typename T>
    static std::shared_ptr<T> Module() {
        vantor::core::IApp* app = App();
        return app ? app->GetModule<T>() : nullptr;
    }

    // Shows a name a player chose: the label's markup is switched off first, so tags in the name
    // (size, colour, links) show as the characters they are.
    static void ShowName(const vantor::core::GenericText& label, const std::string& name);
    // The localized text of `key` (the key itself without a localization module).
    static std::string Text(const std::string& key);
};

}  // namespace qorvane::utils::ui
