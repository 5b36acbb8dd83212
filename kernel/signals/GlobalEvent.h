#pragma once
// An event that is a data asset: producers and listeners share the asset without knowing each
// other. Each listener is guarded: one that throws is logged and the others still run. A listener
// is identified by its key, so each set holds it at most once.
#include <memory>
#include <string>
#include <vector>

#include "kernel/promises/Callback.h"
#include "kernel/signals/EventArguments.h"
#include "kernel/signals/EventArgumentsLink.h"
#include "platform/assets/DataAsset.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

struct GlobalEventHandler {
    platform::ListenerKey key;
    Action action;
};

struct GlobalEventWithArgsHandler {
    platform::ListenerKey key;
    Callback<void(const std::shared_ptr<EventArguments>& arguments)> action;
};

class GlobalEvent : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.GlobalEvent";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<GlobalEvent>& record);

    GlobalEvent() = default;
    // An event made at run time, named as an asset would be after its address.
    explicit GlobalEvent(std::string name) { SetName(std::move(name)); }

    // Calls the with-arguments listeners with `arguments` (the plain ones are not called).
    void Invoke(const std::shared_ptr<EventArguments>& arguments);
    // Calls the plain listeners.
    void Invoke();
    void AddListener(GlobalEventWithArgsHandler eventHandler);
    void AddListener(GlobalEventHandler eventHandler);
    bool RemoveListener(const GlobalEventHandler& eventHandler);
    bool RemoveListener(const GlobalEventWithArgsHandler& eventHandler);
    void RemoveAllListeners();

    // The editor-set arguments asset (nothing or an empty link for none). Invoke does not use it:
    // listeners get the arguments they are invoked with.
    std::shared_ptr<EventArgumentsLink> defaultArguments;

private:
    std::vector<GlobalEventWithArgsHandler> listenersWithArgs;
    std::vector<GlobalEventHandler> listeners;
};

}  // namespace vantor::core
