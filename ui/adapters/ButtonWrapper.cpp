#include "ui/adapters/ButtonWrapper.h"

namespace vantor::utils::ui {

void ButtonWrapper::AddListener(std::function<void()> action) {
    if (!action) return;
    added.push_back(onClick.Subscribe(std::move(action)));
}

void ButtonWrapper::RemoveAllListeners() {
    for (platform::SubscriptionToken token : added) onClick.Unsubscribe(token);
    added.clear();
}

}  // namespace vantor::utils::ui
