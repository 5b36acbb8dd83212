#include "ui/standard/StandardWindowTypes.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/Button.h"
#include "ui/standard/DialogWindow.h"
#include "ui/lists/ListTypes.h"
#include "ui/standard/EnterTextWindow.h"
#include "ui/standard/LanguageSelectorWindow.h"
#include "ui/standard/PopUpMessage.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/standard/ReconnectWindow.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/WindowTypes.h"

namespace vantor::utils::ui {

void RegisterStandardWindowTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.Find<PopUpWindow>()) return;
    vantor::core::RegisterWindowTypes(registry);
    RegisterListTypes(registry);
    using vantor::core::Window;
    using platform::json::RegisterRecord;
    RegisterRecord<PopUpWindow>(registry)
        .Base<Window>()
        .Field("messageText", &PopUpWindow::messageText)
        .Field("okayButton", &PopUpWindow::okayButton)
        .Field("cancelButton", &PopUpWindow::cancelButton);
    RegisterRecord<PopUpMessage>(registry)
        .Base<Window>()
        .Field("showDuration", &PopUpMessage::showDuration)
        .Field("messageText", &PopUpMessage::messageText);
    RegisterRecord<EnterTextWindow>(registry)
        .Base<Window>()
        .Field("textField", &EnterTextWindow::textField)
        .Field("title", &EnterTextWindow::title)
        .Field("confirmButton", &EnterTextWindow::confirmButton);
    RegisterRecord<DialogWindow>(registry)
        .Base<Window>()
        .Field("messageText", &DialogWindow::messageText)
        .Field("cancelText", &DialogWindow::cancelText)
        .Field("yesText", &DialogWindow::yesText)
        .Field("yesButton", &DialogWindow::yesButton)
        .Field("cancelButton", &DialogWindow::cancelButton);
    RegisterRecord<ReconnectWindow>(registry)
        .Base<Window>()
        .Field("reconnectButton", &ReconnectWindow::reconnectButton)
        .Field("checkConnectionMessage", &ReconnectWindow::checkConnectionMessage)
        .Field("connectingMessage", &ReconnectWindow::connectingMessage)
        .Field("successMessage", &ReconnectWindow::successMessage)
        .Field("connectionDelay", &ReconnectWindow::connectionDelay);
    RegisterRecord<LanguageButton>(registry)
        .Base<Element>()
        .Field("icon", &LanguageButton::icon)
        .Field("languageName", &LanguageButton::languageName)
        .Field("selectionFrame", &LanguageButton::selectionFrame);
    RegisterRecord<LanguageSelectorWindow>(registry)
        .Base<Window>()
        .Field("languageButtonSet", &LanguageSelectorWindow::languageButtonSet);
}

}  // namespace vantor::utils::ui
