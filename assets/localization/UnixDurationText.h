#pragma once
// The spoken form of a UnixDuration (UnixDuration.ToDurationString): the localized "#days",
// "#hours", "#minutes" or "#seconds" text with the count of the largest unit that is at least 1
// (ExtensionMethods::ToDurationString of the seconds). The duration type belongs to the kernel,
// which cannot reach the localization module; its callers use these functions instead.
//
// Without a localization module (no App, or none ready yet) the key itself stands for the text,
// as for a key known in no language.
#include <string>

#include "kernel/time/UnixDuration.h"

namespace vantor::core {

class ILocalizationManager;

// Through the current App's localization module (App.Local).
std::string ToDurationString(UnixDuration duration);
std::string ToDurationString(UnixDuration duration, ILocalizationManager* local);

}  // namespace vantor::core
