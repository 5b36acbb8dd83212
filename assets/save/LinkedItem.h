#pragma once
// One entry of the save: the bucket a record belongs to and the record itself.
#include <optional>
#include <string>
#include <string_view>

#include "platform/reflect/AnyObject.h"

namespace vantor::core {

struct LinkedItem {
    static constexpr std::string_view kTypeName = "Vantor.Core.LinkedItem";
    static constexpr std::string_view kModuleName = "Vantor.Core";

    // "not_linked" for records that belong to no asset link, else the owning link's path. Absent in
    // a damaged save; such items are skipped on reading.
    std::optional<std::string> link;
    // The record, declared as any object, so it is always written with its "$type". Empty: the
    // item is written without "item".
    platform::reflect::AnyObject item;
};

}  // namespace vantor::core
