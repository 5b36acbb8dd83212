/*
 * Records the token of each callback AddListener subscribes, so RemoveAllListeners can detach just
 * those from onClick.
 */
#include "platform/json/RecordBuilder.h"
#include "ui/adapters/ButtonWrapper.h"

namespace vantor::utils::ui {

void ButtonWrapper::AddListener(std::function<void()> action) {
    // Calling an empty std::function throws, so none is subscribed.
    if (!action) return;
    added.push_back(onClick.Subscribe(std::move(action)));
}

void ButtonWrapper::RemoveAllListeners() {
    for (platform::SubscriptionToken token : added) onClick.Unsubscribe(token);
    // Spent tokens are dropped so a later call does not unsubscribe them again.
    added.clear();
}

void ButtonWrapper::Describe(platform::json::RecordBuilder<ButtonWrapper>& record) {
    record.Base<platform::ui::Button>();
}

}  // namespace vantor::utils::ui

namespace qorvane::utils::ui {

void ButtonWrapper::Describe(platform::json::RecordBuilder<ButtonWrapper>& record) {
    record.Base<vantor::utils::ui::ButtonWrapper>();
}

}  // namespace qorvane::utils::ui
