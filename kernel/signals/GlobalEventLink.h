#pragma once
// A link to an event asset (address folder "Events"). An empty link ignores every call; a link
// whose asset is not loaded logs an error and does nothing else.
#include <memory>

#include "kernel/signals/GlobalEvent.h"
#include "kernel/modules/IAssetLinkOf.h"

namespace vantor::core {

class GlobalEventLink : public IAssetLinkOf<GlobalEvent> {
public:
    static constexpr const char* Folder = "Events";

    void Invoke();
    void Invoke(const std::shared_ptr<EventArguments>& arguments);
    void AddListener(GlobalEventHandler eventHandler);
    bool RemoveListener(const GlobalEventHandler& eventHandler);
    void RemoveAllListeners();
};

}  // namespace vantor::core
