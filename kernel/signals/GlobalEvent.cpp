/*
 * Keeps two separate listener lists, one for calls with arguments and one for plain calls, and
 * each Invoke overload walks just its own. Both lists share the template helpers for adding,
 * removing and guarded calling, so the same rules hold for them. The lists are run-time state:
 * Describe registers just the default arguments link.
 */
#include "kernel/signals/GlobalEvent.h"

#include <algorithm>

#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/DataAsset.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

namespace {

template <typename Fn>
void InvokeGuarded(const std::string& eventName, const char* listener, Fn&& fn) {
    // The catch-all also takes exceptions not derived from std::exception. The log names the
    // handler type, not the individual listener.
    try {
        fn();
    } catch (...) {
        platform::Log::Error(platform::Format("Exception thrown while trying to invoke {0} event on {1}:\n {2}",
                                              eventName, listener, platform::MessageOf(std::current_exception())));
    }
}

// A handler whose key is already present is dropped, so the first action stays in place. Both
// AddListener overloads ignore the result.
template <typename H>
bool AddOnce(std::vector<H>& set, H handler) {
    for (const auto& h : set)
        if (h.key == handler.key) return false;
    set.push_back(std::move(handler));
    return true;
}

template <typename H>
bool RemoveByKey(std::vector<H>& set, const platform::ListenerKey& key) {
    auto it = std::find_if(set.begin(), set.end(), [&](const H& h) { return h.key == key; });
    if (it == set.end()) return false;
    set.erase(it);
    return true;
}

}  // namespace

void GlobalEvent::Invoke(const std::shared_ptr<EventArguments>& arguments) {
    // The copy lets a listener add or remove listeners while the loop runs. One removed midway is
    // still called this time; one added waits for the next Invoke.
    const auto snapshot = listenersWithArgs;
    for (const auto& handler : snapshot) {
        if (!handler.action) continue;
        InvokeGuarded(name(), "Vantor.Core.GlobalEventWithArgsHandler", [&] { handler.action(arguments); });
    }
}

void GlobalEvent::Invoke() {
    const auto snapshot = listeners;
    for (const auto& handler : snapshot) {
        if (!handler.action) continue;
        InvokeGuarded(name(), "Vantor.Core.GlobalEventHandler", [&] { handler.action(); });
    }
}

void GlobalEvent::AddListener(GlobalEventWithArgsHandler eventHandler) {
    AddOnce(listenersWithArgs, std::move(eventHandler));
}

void GlobalEvent::AddListener(GlobalEventHandler eventHandler) { AddOnce(listeners, std::move(eventHandler)); }

bool GlobalEvent::RemoveListener(const GlobalEventHandler& eventHandler) {
    return RemoveByKey(listeners, eventHandler.key);
}

bool GlobalEvent::RemoveListener(const GlobalEventWithArgsHandler& eventHandler) {
    return RemoveByKey(listenersWithArgs, eventHandler.key);
}

void GlobalEvent::RemoveAllListeners() {
    listeners.clear();
    listenersWithArgs.clear();
}

void GlobalEvent::Describe(platform::json::RecordBuilder<GlobalEvent>& record) {
    record.Base<platform::DataAsset>().Field("defaultArguments", &GlobalEvent::defaultArguments,
                                             LinkAddressCodec<EventArgumentsLink>(EventArgumentsLink::kAssetLinkType));
}

}  // namespace vantor::core
