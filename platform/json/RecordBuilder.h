#pragma once
// Registers a record type with its field table for every JSON form:
//
//     platform::json::RegisterRecord<SoundManagerState>(registry)
//         .Field("enableVibration", &SoundManagerState::enableVibration)
//         .Field("states", &SoundManagerState::states);
//
//     platform::json::RegisterRecord<PriceLink>(registry).Base<Link>().Field("amount", &PriceLink::amount);
//
// Fields are written in the order they are declared here, after the fields of the base classes.
// A field's codec is found from its C++ type (FieldCodec.h); pass a FieldCodec to override it.
#include <memory>
#include <string>

#include "platform/json/FieldCodec.h"
#include "platform/reflect/TypeRegistry.h"

namespace platform::json {

template <typename T>
class RecordBuilder {
public:
    explicit RecordBuilder(reflect::TypeBuilder<T> builder) : builder_(std::move(builder)) {}

    template <typename V>
    RecordBuilder& Field(std::string name, V T::*member) {
        builder_.Field(std::move(name), member, CodecFor<V>());
        return *this;
    }
    template <typename V>
    RecordBuilder& Field(std::string name, V T::*member, std::shared_ptr<const FieldCodec> codec) {
        builder_.Field(std::move(name), member, std::move(codec));
        return *this;
    }
    template <typename V>
    RecordBuilder& Field(std::string name, V T::*member, typename FunctionCodec<V>::WriteFn write,
                         typename FunctionCodec<V>::ReadFn read) {
        builder_.Field(std::move(name), member, std::make_shared<FunctionCodec<V>>(std::move(write), std::move(read)));
        return *this;
    }

    template <typename B>
    RecordBuilder& Base() {
        builder_.template Base<B>();
        return *this;
    }
    template <typename I>
    RecordBuilder& Interface() {
        builder_.template Interface<I>();
        return *this;
    }
    RecordBuilder& Factory(std::function<std::shared_ptr<T>()> factory) {
        builder_.Factory(std::move(factory));
        return *this;
    }
    RecordBuilder& NoFactory() {
        builder_.NoFactory();
        return *this;
    }
    RecordBuilder& Mark(std::string key, std::any value = {}) {
        builder_.Mark(std::move(key), std::move(value));
        return *this;
    }
    RecordBuilder& AfterRead(std::function<void(T&)> hook) {
        builder_.AfterRead(std::move(hook));
        return *this;
    }

    reflect::TypeBuilder<T>& Type() noexcept { return builder_; }
    const reflect::TypeInfo& Info() const noexcept { return builder_.Info(); }

private:
    reflect::TypeBuilder<T> builder_;
};

template <reflect::Named T>
RecordBuilder<T> RegisterRecord(reflect::TypeRegistry& registry) {
    return RecordBuilder<T>(registry.Register<T>());
}

template <reflect::Named T>
RecordBuilder<T> RegisterRecord() {
    return RegisterRecord<T>(reflect::TypeRegistry::Default());
}

}  // namespace platform::json
