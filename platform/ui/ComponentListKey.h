#pragma once
// Remembers which components an object had (address and dynamic type of each), so lookups cached
// for that object can tell when its component list changed. Comparing types as well as addresses
// keeps a component allocated where a removed one lived from passing for it.
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"

namespace platform::ui {

class ComponentListKey {
public:
    bool Matches(const std::vector<std::shared_ptr<Component>>& list) const {
        if (!valid_ || list.size() != entries_.size()) return false;
        for (size_t i = 0; i < list.size(); ++i) {
            const Component* c = list[i].get();
            if (c != entries_[i].component || &typeid(*c) != entries_[i].type) return false;
        }
        return true;
    }
    void Assign(const std::vector<std::shared_ptr<Component>>& list) {
        entries_.clear();
        for (const auto& c : list) {
            const Component& component = *c;
            entries_.push_back({&component, &typeid(component)});
        }
        valid_ = true;
    }
    void Reset() {
        entries_.clear();
        valid_ = false;
    }

private:
    struct Entry {
        const Component* component;
        const std::type_info* type;
    };
    std::vector<Entry> entries_;
    bool valid_ = false;
};

}  // namespace platform::ui
