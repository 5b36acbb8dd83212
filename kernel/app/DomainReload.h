#pragma once
// The process-wide domain-reload hook. The App raises it at the earliest start-up hook
// (`App::ResetDomain`), so that objects living across runs of the App in one process (observable
// values, link caches) drop what they hold from the previous run; when the App is created again
// after unloading an earlier one it calls Reset(), which forgets every registration made so far.
//
// Registrations are RAII: Subscribe returns a connection that unregisters when destroyed, so an
// object that registers itself never leaves a dangling handler behind. Main thread only.
#include <functional>

#include "platform/base/Event.h"

namespace vantor::core {

class DomainReload {
public:
    [[nodiscard]] static platform::ScopedConnection Subscribe(std::function<void()> handler);
    // Runs every registered handler in registration order (a throwing handler ends the raise).
    static void Raise();
    // Drops every registration (their connections become no-ops).
    static void Reset();
    static size_t Count();

private:
    static platform::Event<>& Hook();
};

}  // namespace vantor::core
