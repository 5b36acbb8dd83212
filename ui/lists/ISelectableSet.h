#pragma once
// A set with one selected index. Listeners of the selection change hear every assignment of the
// index, also one that leaves it unchanged.
#include <functional>

#include "platform/base/Event.h"

namespace vantor::core {

class ISelectableSet {
public:
    virtual ~ISelectableSet() = default;
    virtual int SelectedIndex() const = 0;
    virtual void SetSelectedIndex(int index) = 0;
    virtual platform::SubscriptionToken AddOnSelectionChanged(std::function<void(int)> handler) = 0;
    // Adds the handler unless one with the same key is there already.
    virtual platform::SubscriptionToken AddOnSelectionChanged(platform::ListenerKey key, std::function<void(int)> handler) = 0;
    virtual bool RemoveOnSelectionChanged(platform::SubscriptionToken token) = 0;
    virtual bool RemoveOnSelectionChanged(platform::ListenerKey key) = 0;
};

}  // namespace vantor::core
