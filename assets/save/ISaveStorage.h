#pragma once
// The local save: state records kept in memory in buckets - "not_linked" for records of no asset
// link, else one bucket per link path - keyed by the full name of their type, and written all
// together as one preference entry (see SaveStorageManager).
//
// The typed operations are templates over the type-erased core below. T names the key: every
// operation that takes T keys by T's fixed full name, while reading a save keys each record by the
// full name of the stored object's own type, so save each record under its exact class.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kernel/modules/FixedTypeName.h"
#include "assets/save/SaveRecord.h"
#include "platform/base/Errors.h"
#include "platform/base/Event.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

inline constexpr std::string_view NotLinkedBucket = "not_linked";

class ISaveStorage {
public:
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ISaveStorage>& record);
    using Action = std::function<void()>;
    template <typename T>
    using Producer = std::function<SaveRecordOf<T>()>;

    virtual ~ISaveStorage() = default;

    // The `timestamp` of the container inside a compressed save text; 0 when it cannot be read.
    virtual int64_t GetSaveTimestamp(const std::string& rawSave) = 0;

    // Raised right before every write except the one of DeleteAll(). A handler that fails is logged
    // and the others still run; the write happens.
    virtual platform::SubscriptionToken AddOnBeforeSave(Action handler) = 0;
    virtual bool RemoveOnBeforeSave(platform::SubscriptionToken token) = 0;
    // Raised at the end of every reading of a save text.
    virtual platform::SubscriptionToken AddOnAfterLoad(Action handler) = 0;
    virtual bool RemoveOnAfterLoad(platform::SubscriptionToken token) = 0;
    // Raised after LoadRawSave.
    virtual platform::SubscriptionToken AddOnRawSaveLoaded(Action handler) = 0;
    virtual bool RemoveOnRawSaveLoaded(platform::SubscriptionToken token) = 0;

    // Switches the save id (the preference key) and reads the store again; an equal id does nothing.
    virtual void SetSaveId(const std::string& id) = 0;

    template <platform::reflect::Named T>
    void Save(SaveRecordOf<T> data) {
        SaveObject(platform::reflect::TypeNameOf<T>, ToObject<T>(data), NotLinkedBucket);
    }
    template <platform::reflect::Named T, SaveLink L>
    void Save(SaveRecordOf<T> data, const L& link) {
        SaveObject(platform::reflect::TypeNameOf<T>, ToObject<T>(data), std::string(link.GetPath()));
    }

    // The held record, or the empty value (nullptr, or T{} for a value record). A record of another
    // type under T's key throws platform::InvalidCastException.
    template <platform::reflect::Named T>
    SaveRecordOf<T> Load() {
        return FromObject<T>(FindObject(platform::reflect::TypeNameOf<T>, NotLinkedBucket));
    }
    template <platform::reflect::Named T, SaveLink L>
    SaveRecordOf<T> Load(const L& link) {
        return FromObject<T>(FindObject(platform::reflect::TypeNameOf<T>, std::string(link.GetPath())));
    }

    // The held record, else a new T (or what defaultValue gives). Never stores anything.
    template <platform::reflect::Named T>
    SaveRecordOf<T> LoadOrCreateNew() {
        return LoadOr<T>(NotLinkedBucket, &NewRecord<T>);
    }
    template <platform::reflect::Named T>
    SaveRecordOf<T> LoadOrCreateNew(const Producer<T>& defaultValue) {
        return LoadOr<T>(NotLinkedBucket, defaultValue);
    }
    template <platform::reflect::Named T, SaveLink L>
    SaveRecordOf<T> LoadOrCreateNew(const L& link) {
        return LoadOr<T>(std::string(link.GetPath()), &NewRecord<T>);
    }
    template <platform::reflect::Named T, SaveLink L>
    SaveRecordOf<T> LoadOrCreateNew(const L& link, const Producer<T>& defaultValue) {
        return LoadOr<T>(std::string(link.GetPath()), defaultValue);
    }

    // When a record of T is held (unlinked), copies its fields into `obj`; returns `obj`.
    template <platform::reflect::Named T>
    std::shared_ptr<T> OverwriteScriptable(std::shared_ptr<T> obj) {
        (void)SavedRecordListing<T>::listed;
        if (obj) OverwriteObject(platform::reflect::TypeNameOf<T>, platform::reflect::AnyObject::From(obj, Registry()));
        return obj;
    }

    template <platform::reflect::Named T>
    bool Exists() {
        return HasEntry(platform::reflect::TypeNameOf<T>, NotLinkedBucket);
    }
    bool Exists(const platform::reflect::TypeInfo& type) { return HasEntry(type.FullName(), NotLinkedBucket); }
    template <platform::reflect::Named T, SaveLink L>
    bool Exists(const L& link) {
        return HasEntry(platform::reflect::TypeNameOf<T>, std::string(link.GetPath()));
    }
    template <SaveLink L>
    bool Exists(const platform::reflect::TypeInfo& type, const L& link) {
        return HasEntry(type.FullName(), std::string(link.GetPath()));
    }

    template <platform::reflect::Named T>
    void Delete() {
        RemoveEntry(platform::reflect::TypeNameOf<T>, NotLinkedBucket);
    }
    void Delete(const platform::reflect::TypeInfo& type) { RemoveEntry(type.FullName(), NotLinkedBucket); }
    template <platform::reflect::Named T, SaveLink L>
    void Delete(const L& link) {
        RemoveEntry(platform::reflect::TypeNameOf<T>, std::string(link.GetPath()));
    }
    template <SaveLink L>
    void Delete(const platform::reflect::TypeInfo& type, const L& link) {
        RemoveEntry(type.FullName(), std::string(link.GetPath()));
    }
    // Removes the link's whole bucket.
    template <SaveLink L>
    void DeleteAll(const L& link) {
        RemoveBucket(std::string(link.GetPath()));
    }

    virtual std::string GetRawCompressedSave() = 0;
    // Replaces the records in memory by those of a stored text. An unreadable text changes nothing
    // and gives false.
    virtual bool LoadRawSave(const std::string& rawCompressedSave) = 0;

    // Producers: right before every write the storage saves what `state` returns.
    template <platform::reflect::Named T>
    platform::SubscriptionToken RegisterState(Producer<T> state) {
        return AddOnBeforeSave([this, state = std::move(state)] { Save<T>(state()); });
    }
    template <platform::reflect::Named T, SaveLink L>
    platform::SubscriptionToken RegisterState(Producer<T> state, const L& link) {
        return AddOnBeforeSave(
            [this, state = std::move(state), path = std::string(link.GetPath())] {
                SaveObject(platform::reflect::TypeNameOf<T>, ToObject<T>(state()), path);
            });
    }
    // The same, first setting `existingState` to the held record (else a new one or the default).
    template <platform::reflect::Named T>
    platform::SubscriptionToken RegisterState(SaveRecordOf<T>& existingState, Producer<T> state) {
        existingState = LoadOrCreateNew<T>();
        return RegisterState<T>(std::move(state));
    }
    template <platform::reflect::Named T>
    platform::SubscriptionToken RegisterState(SaveRecordOf<T>& existingState, Producer<T> state,
                                              const Producer<T>& defaultState) {
        existingState = LoadOrCreateNew<T>(defaultState);
        return RegisterState<T>(std::move(state));
    }
    template <platform::reflect::Named T, SaveLink L>
    platform::SubscriptionToken RegisterState(SaveRecordOf<T>& existingState, const L& link, Producer<T> state,
                                              const Producer<T>& defaultState) {
        existingState = LoadOrCreateNew<T>(link, defaultState);
        return RegisterState<T>(std::move(state), link);
    }
    template <platform::reflect::Named T, SaveLink L>
    platform::SubscriptionToken RegisterState(SaveRecordOf<T>& existingState, const L& link, Producer<T> state) {
        existingState = LoadOrCreateNew<T>(link);
        return RegisterState<T>(std::move(state), link);
    }

    // Empties the whole save, drops every OnBeforeSave and OnAfterLoad handler and writes at once.
    virtual void DeleteAll() = 0;
    virtual int64_t SaveTimestamp() const = 0;
    // Raises OnBeforeSave, then writes.
    virtual void WriteSaveToDisk() = 0;

    // The registry that names record types.
    virtual const platform::reflect::TypeRegistry& Registry() const = 0;

    // Type-erased core. `key` is a record type's full name, `bucket` a link path or "not_linked".
    // An entry may hold no record (an empty AnyObject).
    virtual void SaveObject(std::string_view key, platform::reflect::AnyObject record, std::string_view bucket) = 0;
    // The entry, or nullptr when the bucket or the entry does not exist.
    virtual const platform::reflect::AnyObject* FindObject(std::string_view key, std::string_view bucket) const = 0;
    virtual bool HasEntry(std::string_view key, std::string_view bucket) const = 0;
    virtual void RemoveEntry(std::string_view key, std::string_view bucket) = 0;
    virtual void RemoveBucket(std::string_view bucket) = 0;
    virtual void OverwriteObject(std::string_view key, const platform::reflect::AnyObject& target) = 0;

private:
    template <typename T>
    static SaveRecordOf<T> NewRecord() {
        if constexpr (ValueRecord<T>)
            return T{};
        else
            return std::make_shared<T>();
    }

    template <typename T>
    platform::reflect::AnyObject ToObject(const SaveRecordOf<T>& data) {
        (void)SavedRecordListing<T>::listed;
        std::shared_ptr<T> pointer;
        if constexpr (ValueRecord<T>)
            pointer = std::make_shared<T>(data);
        else
            pointer = data;
        if (!pointer) return {};
        platform::reflect::AnyObject object = platform::reflect::AnyObject::From(pointer, Registry());
        if (!object)
            throw platform::InvalidOperationException(platform::Format(
                "Cannot save a record of an unregistered type as {0}", platform::reflect::TypeNameOf<T>));
        if (object.Type()->FullName() != platform::reflect::TypeNameOf<T>)
            platform::Log::Warning(platform::Format(
                "A record of type {0} is saved as {1}; once the save is read back it is found only as {0}",
                object.Type()->FullName(), platform::reflect::TypeNameOf<T>));
        return object;
    }

    template <typename T>
    static SaveRecordOf<T> FromObject(const platform::reflect::AnyObject* entry) {
        (void)SavedRecordListing<T>::listed;
        if (!entry || !*entry) return SaveRecordOf<T>{};
        std::shared_ptr<T> typed = entry->As<T>();
        if (!typed)
            throw platform::InvalidCastException(platform::Format("Unable to cast object of type '{0}' to type '{1}'.",
                                                                  entry->Type()->FullName(),
                                                                  platform::reflect::TypeNameOf<T>));
        if constexpr (ValueRecord<T>)
            return *typed;
        else
            return typed;
    }

    template <typename T, typename F>
    SaveRecordOf<T> LoadOr(std::string_view bucket, const F& factory) {
        const platform::reflect::AnyObject* entry = FindObject(platform::reflect::TypeNameOf<T>, bucket);
        if (entry && *entry) return FromObject<T>(entry);
        return factory();
    }
};

}  // namespace vantor::core

template <>
struct platform::reflect::TypeName<vantor::core::ISaveStorage>
    : vantor::core::FixedTypeName<"Vantor.Core.ISaveStorage", "Vantor.Core"> {};
