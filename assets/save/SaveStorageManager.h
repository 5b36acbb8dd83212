#pragma once
// The save storage module behind ISaveStorage. It keeps every saved record in memory, sorted into
// buckets, and writes all of them as one entry of the preference store when the application loses
// focus or is paused; at start-up it reads that entry back.
//
// Stored entry: key = the save id ("default_save" unless SetSaveId), value = Json::Compress of the
// SaveItemsContainer's compact JSON. An entry that cannot be decompressed is read as plain container
// JSON. An entry that cannot be read at all is kept aside and the storage starts empty, so the
// player's copy is never overwritten unseen: the first one under the save id + "_unreadable", each
// later one under the save id + "_unreadable-<UTC time>" (as 20261227T014400Z). At most
// MAX_UNREADABLE_ASIDES are kept per save id: past that the oldest later one is deleted (the first
// is always kept). A text that is kept already (read again at a later start) is not kept twice.
//
// Module wiring: SetUp(app) connects the focus and pause events of the App's boot (ConnectBoot does
// the same for bare events), Init() reads the store once, Unload() disconnects. Everything runs on
// the main thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/save/ISaveStorage.h"
#include "assets/save/SaveItemsContainer.h"
#include "kernel/promises/IPromise.h"
#include "kernel/modules/Module.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class IBoot;

class SaveStorageManager : public Module, public ISaveStorage {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.SaveStorageManager";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<SaveStorageManager>& record);
    static constexpr std::string_view NOT_LINKED = NotLinkedBucket;
    static constexpr std::string_view DEFAULT_SAVE_ID = "default_save";
    // Suffix of the preference key under which an unreadable entry is kept aside.
    static constexpr std::string_view UNREADABLE_SUFFIX = "_unreadable";
    // Unreadable entries kept aside per save id, the first one included.
    static constexpr size_t MAX_UNREADABLE_ASIDES = 5;

    // A bucket: record key (type full name) to record.
    using Bucket = std::map<std::string, platform::reflect::AnyObject, std::less<>>;
    using Clock = std::function<int64_t()>;

    // Records are named by `registry` (the process's default one when null).
    explicit SaveStorageManager(platform::reflect::TypeRegistry* registry = nullptr);
    ~SaveStorageManager() override;

    // The application's data folder followed by "/save.json".
    static std::filesystem::path EditorSavePath();

    // Module hooks.
    // Init() (the module's) reads the store once and resolves at once; later calls return the same
    // promise.
    IPromisePtr<> GetInitPromise() override;
    // Connects to the focus and pause events of the App's boot, when it has one.
    void OnSetUp(IApp* app) override;
    // Subscribes the focus and pause handlers to the boot's events (disconnected by Unload).
    void ConnectBoot(platform::Event<bool>& onFocused, platform::Event<>& onPaused);
    void Unload() override;

    // Boot event handlers: focus lost raises OnBeforeSaveOnPause and writes; a pause writes.
    void OnFocusChanged(bool focused);
    void BootOnOnPaused();

    // Raised on focus loss, before OnBeforeSave.
    platform::SubscriptionToken AddOnBeforeSaveOnPause(Action handler);
    bool RemoveOnBeforeSaveOnPause(platform::SubscriptionToken token);

    // Unix seconds used for the container's timestamp (the system clock unless set).
    void SetClock(Clock clock);

    // ISaveStorage
    int64_t GetSaveTimestamp(const std::string& rawSave) override;
    platform::SubscriptionToken AddOnBeforeSave(Action handler) override;
    bool RemoveOnBeforeSave(platform::SubscriptionToken token) override;
    platform::SubscriptionToken AddOnAfterLoad(Action handler) override;
    bool RemoveOnAfterLoad(platform::SubscriptionToken token) override;
    platform::SubscriptionToken AddOnRawSaveLoaded(Action handler) override;
    bool RemoveOnRawSaveLoaded(platform::SubscriptionToken token) override;
    void SetSaveId(const std::string& id) override;
    std::string GetRawCompressedSave() override;
    bool LoadRawSave(const std::string& rawCompressedSave) override;
    void DeleteAll() override;
    using ISaveStorage::DeleteAll;
    int64_t SaveTimestamp() const override { return container_.timestamp; }
    void WriteSaveToDisk() override;
    const platform::reflect::TypeRegistry& Registry() const override { return *registry_; }

    void SaveObject(std::string_view key, platform::reflect::AnyObject record, std::string_view bucket) override;
    const platform::reflect::AnyObject* FindObject(std::string_view key, std::string_view bucket) const override;
    bool HasEntry(std::string_view key, std::string_view bucket) const override;
    void RemoveEntry(std::string_view key, std::string_view bucket) override;
    void RemoveBucket(std::string_view bucket) override;
    void OverwriteObject(std::string_view key, const platform::reflect::AnyObject& target) override;

    // Inspection.
    const std::string& SaveId() const { return saveId_; }
    const SaveItemsContainer& Container() const { return container_; }
    const std::map<std::string, std::shared_ptr<Bucket>, std::less<>>& LinkedItems() const { return linkedItems_; }

private:
    void LoadFromPreferences();
    // Reads a save text (already decompressed, or plain JSON) into the buckets; false when the text
    // is not a readable container (nothing changed then).
    bool Parse(const std::string& json);
    // Keeps an unreadable stored text under a key of its own (see the top of this file).
    void KeepUnreadableAside(const std::string& stored);
    // The keys of the kept unreadable texts of the current save id: the first, then oldest first.
    std::vector<std::string> UnreadableAsides() const;
    void EnsureNotLinked();
    void WriteSave();
    void RaiseOnBeforeSave();
    int64_t Now() const;
    // Decompresses a stored text; on failure logs it at the exception level and returns it as read.
    static std::string DecompressOrPlain(std::string_view text);

    platform::reflect::TypeRegistry* registry_;
    std::map<std::string, std::shared_ptr<Bucket>, std::less<>> linkedItems_;
    std::shared_ptr<Bucket> notLinkedItems_;
    std::string saveId_;
    SaveItemsContainer container_;

    platform::Event<> onBeforeSaveOnPause_;
    platform::Event<> onBeforeSave_;
    platform::Event<> onAfterLoad_;
    platform::Event<> onRawSaveLoaded_;

    Clock clock_;
    // The boot whose events are connected, and whether it still lives (a scene component).
    IBoot* boot_ = nullptr;
    std::weak_ptr<void> bootAlive_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    platform::SubscriptionToken bootFocusToken_ = 0;
    platform::SubscriptionToken bootPauseToken_ = 0;
    platform::ScopedConnection focusConnection_;
    platform::ScopedConnection pauseConnection_;
};

}  // namespace vantor::core
