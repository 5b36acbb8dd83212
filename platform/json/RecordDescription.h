#pragma once
// Registers a class that describes its own saved fields beside its declaration: a static
// `Describe(RecordBuilder<T>&)` in the class, defined in its source file, so private fields need no
// friend and the registration function is a list of calls:
//
//     void RegisterUiTypes(reflect::TypeRegistry& registry) {
//         json::DescribeRecord<RectTransform>(registry);
//         json::DescribeRecord<Canvas>(registry);
//     }
//
// A class registered before keeps its first description (the builder changes nothing).
#include "platform/json/RecordBuilder.h"

namespace platform::json {

template <typename T>
concept DescribesItself = requires(RecordBuilder<T>& record) {
    T::Describe(record);
};

template <DescribesItself T>
RecordBuilder<T> DescribeRecord(reflect::TypeRegistry& registry) {
    RecordBuilder<T> record = RegisterRecord<T>(registry);
    T::Describe(record);
    return record;
}

}  // namespace platform::json
