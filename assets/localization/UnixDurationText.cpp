/*
 * Forwards a duration's seconds to ExtensionMethods::ToDurationString together with a text lookup,
 * taken from the given localization module or from the current App's. The lookup tests for null,
 * so both overloads work with a missing module.
 */
#include "assets/localization/UnixDurationText.h"

#include "assets/helpers/ExtensionMethods.h"
#include "assets/localization/ILocalizationManager.h"
#include "kernel/app/App.h"

namespace vantor::core {

std::string ToDurationString(UnixDuration duration) {
    App* app = App::Core();
    return ToDurationString(duration, app ? app->Local() : nullptr);
}

std::string ToDurationString(UnixDuration duration, ILocalizationManager* local) {
    LocalizedText text = [local](std::string_view key, const FormatArguments& args) {
        return local ? local->GetText(key, args) : std::string(key);
    };
    return ExtensionMethods::ToDurationString(duration.seconds, text);
}

}  // namespace vantor::core
