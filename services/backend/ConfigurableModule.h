#pragma once
// The description of a module made from a config link: the manifests name its config type, and the
// factory builds the module with the link.
#include <memory>
#include <string>

#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::playfab {

template <typename M, typename C>
void DescribeConfigurable(platform::json::RecordBuilder<M>& record) {
    record.Mark(vantor::core::ModuleMarks::Configurable, std::string(C::kTypeName))
        .Type()
        .template FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& link) { return std::make_shared<M>(link); });
}

}  // namespace qorvane::playfab
