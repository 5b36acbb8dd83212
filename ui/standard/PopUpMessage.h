#pragma once
// A localized message that closes itself after showDuration seconds of real time (never when the
// duration is 0 or less).
#include <string>
#include <string_view>

#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericText.h"
#include "ui/windows/WindowWithArgs.h"

namespace vantor::utils::ui {

class PopUpMessage : public vantor::core::WindowWithArgs<std::string> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.PopUpMessage";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<PopUpMessage>& record);
    static constexpr std::string_view kAddrSingletonFolder = "";
    using Self = PopUpMessage;

    void OnStartShowing(const std::string& key) override;

    float showDuration = 1;
    vantor::core::GenericText messageText;
};

}  // namespace vantor::utils::ui
