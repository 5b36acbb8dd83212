/*
 * Forwards every operation to one event shared by the whole process.
 */
#include "kernel/app/DomainReload.h"

namespace vantor::core {

platform::Event<>& DomainReload::Hook() {
    // Built on first use, so subscribing during static initialisation already finds it.
    static platform::Event<> hook;
    return hook;
}

platform::ScopedConnection DomainReload::Subscribe(std::function<void()> handler) {
    return Hook().Connect(std::move(handler));
}

void DomainReload::Raise() { Hook().Raise(); }

void DomainReload::Reset() { Hook().Clear(); }

size_t DomainReload::Count() { return Hook().Count(); }

}  // namespace vantor::core
