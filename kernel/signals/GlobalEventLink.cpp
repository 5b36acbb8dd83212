/*
 * Forwards event calls through the link in three steps: leave on an empty link, use the asset if
 * Value() gives one, else log the path. Nothing is queued, so a listener added while the asset is
 * missing is dropped and must be added again later.
 */
#include "kernel/signals/GlobalEventLink.h"

#include "platform/base/Log.h"

namespace vantor::core {

void GlobalEventLink::Invoke() {
    if (IsEmpty()) return;
    if (auto asset = Value()) return asset->Invoke();
    platform::Log::Error("Cannot invoke event: " + GetPath());
}

void GlobalEventLink::Invoke(const std::shared_ptr<EventArguments>& arguments) {
    if (IsEmpty()) return;
    if (auto asset = Value()) return asset->Invoke(arguments);
    platform::Log::Error("Cannot invoke event: " + GetPath());
}

void GlobalEventLink::AddListener(GlobalEventHandler eventHandler) {
    if (IsEmpty()) return;
    if (auto asset = Value()) return asset->AddListener(std::move(eventHandler));
    platform::Log::Error("Cannot add listener to event: " + GetPath());
}

// False can mean an empty link or a missing asset as well as an unknown key.
bool GlobalEventLink::RemoveListener(const GlobalEventHandler& eventHandler) {
    if (IsEmpty()) return false;
    if (auto asset = Value()) return asset->RemoveListener(eventHandler);
    platform::Log::Error("Cannot remove listener to event: " + GetPath());
    return false;
}

void GlobalEventLink::RemoveAllListeners() {
    if (IsEmpty()) return;
    if (auto asset = Value()) return asset->RemoveAllListeners();
    platform::Log::Error("Cannot remove all listeners: " + GetPath());
}

}  // namespace vantor::core
