#include "ui/toolkit/DiscreteProgressBar.h"

#include <vector>

#include "platform/base/Log.h"
#include "ui/toolkit/DiscreteBarElement.h"

namespace qorvane::utils::ui {

void DiscreteProgressBar::SetUp(int current, int total) { ElementFor::SetUp({current, total}); }

void DiscreteProgressBar::SetUp(float /*progressNormalized*/) {
    platform::Log::Error("Not supported, only discrete values");
}

void DiscreteProgressBar::OnSetUp(const std::pair<int, int>& value) {
    vantor::utils::ui::ElementSet* set = elements.Get();
    if (!set) {
        platform::Log::Error("DiscreteProgressBar " + gameObject()->name() + " has no element set");
        return;
    }
    const auto [current, total] = value;
    std::vector<bool> flags;
    if (total > 0) flags.reserve(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) flags.push_back(i < current);
    set->SetUp<DiscreteBarElement, bool>(flags);
}

}  // namespace qorvane::utils::ui
