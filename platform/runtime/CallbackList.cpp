/*
 * Keeps callbacks in an immutable vector behind a shared pointer. Add, Remove and Clear put a new
 * vector in its place, so a Snapshot from Take keeps the old one alive and a running pass is not
 * disturbed.
 */
#include "platform/runtime/CallbackList.h"

#include <atomic>

#include "platform/core/Guarded.h"

namespace platform {

CallbackToken CallbackList::NextToken() {
    // One counter serves all lists, so a token from one list matches nothing in another. It starts
    // at 1, leaving 0 for a refused empty callback.
    static std::atomic<CallbackToken> next{1};
    return next.fetch_add(1);
}

CallbackToken CallbackList::Add(Callback callback) {
    if (!callback) return 0;
    auto copy = std::make_shared<std::vector<Entry>>(*entries_);
    CallbackToken token = NextToken();
    copy->push_back(Entry{token, std::make_shared<Callback>(std::move(callback))});
    entries_ = std::move(copy);
    return token;
}

bool CallbackList::Remove(CallbackToken token) {
    for (size_t i = 0; i < entries_->size(); ++i) {
        if ((*entries_)[i].token == token) {
            auto copy = std::make_shared<std::vector<Entry>>(*entries_);
            copy->erase(copy->begin() + std::ptrdiff_t(i));
            entries_ = std::move(copy);
            return true;
        }
    }
    return false;
}

bool CallbackList::Contains(CallbackToken token) const {
    for (auto& e : *entries_)
        if (e.token == token) return true;
    return false;
}

CallbackList::Snapshot CallbackList::Take() const {
    Snapshot snapshot;
    snapshot.entries_ = entries_;
    return snapshot;
}

void CallbackList::Snapshot::Run() const {
    if (!entries_) return;
    // Each callback has its own guard, so one that throws does not stop the rest.
    for (auto& e : *entries_) CallGuarded([&] { (*e.callback)(); });
}

void CallbackList::Clear() { entries_ = std::make_shared<const std::vector<Entry>>(); }

}  // namespace platform
