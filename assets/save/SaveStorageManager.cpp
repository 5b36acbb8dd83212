/*
 * Holds saved records in memory as buckets and moves them to and from one preference string per
 * save id. On a load the stored text is decompressed, Parse turns it into buckets, and the
 * after-load handlers run. On a save the before-save handlers put their records into the buckets,
 * then WriteSave flattens these into container_.items, which is serialized, compressed and stored.
 * Between the two, linkedItems_ is the working copy and container_ holds the header fields and the
 * last flattened list. The boot's focus and pause events start the automatic writes.
 */
#include "assets/save/SaveStorageManager.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iterator>
#include <optional>

#include "assets/save/Json.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/Promise.h"
#include "kernel/app/IApp.h"
#include "kernel/app/IBoot.h"
#include "platform/core/Component.h"
#include "platform/base/Checked.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/device/DataFolder.h"
#include "platform/json/Json.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/TextReader.h"
#include "platform/prefs/Prefs.h"

namespace vantor::core {

using platform::Log;
using platform::prefs::Prefs;
using platform::reflect::AnyObject;

namespace {

// The shared settings are copied and only the registry is replaced, so the types in a save are
// looked up in this manager's registry. WriteOptionsFor does the same for writing; both sides must
// use the same registry for records to come back.
platform::json::ReadOptions ReadOptionsFor(const platform::reflect::TypeRegistry* registry) {
    platform::json::ReadOptions options = Json::ReadSettings();
    options.registry = registry;
    return options;
}

platform::json::WriteOptions WriteOptionsFor(const platform::reflect::TypeRegistry* registry) {
    platform::json::WriteOptions options = Json::WriteSettings();
    options.registry = registry;
    return options;
}

}  // namespace

SaveStorageManager::SaveStorageManager(platform::reflect::TypeRegistry* registry)
    : registry_(registry ? registry : &platform::reflect::TypeRegistry::Default()),
      saveId_(DEFAULT_SAVE_ID) {
    RegisterSaveFormat(*registry_);
    // The unlinked bucket has to exist before any load, because RemoveBucket uses notLinkedItems_
    // without a null check.
    EnsureNotLinked();
}

SaveStorageManager::~SaveStorageManager() {
    *alive_ = false;
    // The boot's handlers capture this object, so they are taken off while the members they use
    // still exist.
    Unload();
}

std::filesystem::path SaveStorageManager::EditorSavePath() {
    return platform::device::DataFolder::Path() / "save.json";
}

// The id goes back to the default first, so an id set before this call does not decide what is
// loaded. The load is finished on return, which is why the promise is already resolved.
IPromisePtr<> SaveStorageManager::GetInitPromise() {
    saveId_ = std::string(DEFAULT_SAVE_ID);
    LoadFromPreferences();
    return Promise<>::Resolved();
}

void SaveStorageManager::ConnectBoot(platform::Event<bool>& onFocused, platform::Event<>& onPaused) {
    focusConnection_ = onFocused.Connect([this](bool focused) { OnFocusChanged(focused); });
    pauseConnection_ = onPaused.Connect([this] { BootOnOnPaused(); });
}

void SaveStorageManager::OnSetUp(IApp* owner) {
    IBoot* boot = owner ? owner->Boot() : nullptr;
    // Setting up again with the same boot must not subscribe twice, or each event would write the
    // save twice.
    if (!boot || boot == boot_) return;
    Unload();
    boot_ = boot;
    // boot_ is a raw pointer, so its lifetime is watched on the side. A boot that is a component
    // is tracked through its own weak pointer. For any other boot our own alive_ stands in, which
    // counts the boot as living until Unload, so such a boot must outlast the subscription.
    if (auto* component = dynamic_cast<platform::Component*>(boot)) bootAlive_ = component->weak_from_this();
    else bootAlive_ = alive_;
    // The handlers get a weak pointer because a shared one would itself keep the flag from
    // expiring. Once this object is gone, expired() is true and a late event does nothing.
    std::weak_ptr<bool> alive = alive_;
    bootFocusToken_ = boot->AddOnFocused([this, alive](bool focused) {
        if (!alive.expired()) OnFocusChanged(focused);
    });
    bootPauseToken_ = boot->AddOnPaused([this, alive] {
        if (!alive.expired()) BootOnOnPaused();
    });
}

void SaveStorageManager::Unload() {
    focusConnection_.Disconnect();
    pauseConnection_.Disconnect();
    // A boot that has already been destroyed must not be called, not even to unsubscribe.
    if (boot_ && !bootAlive_.expired()) {
        boot_->RemoveOnFocused(bootFocusToken_);
        boot_->RemoveOnPaused(bootPauseToken_);
    }
    // Clearing the pointer makes a second Unload skip the boot, and lets OnSetUp connect to the
    // same boot again instead of returning early.
    boot_ = nullptr;
    bootAlive_.reset();
}

void SaveStorageManager::OnFocusChanged(bool focused) {
    // Gaining focus writes nothing. If a loss of focus and a pause both arrive, the save is
    // written twice and its version goes up by two.
    if (focused) return;
    onBeforeSaveOnPause_.Raise();
    WriteSaveToDisk();
}

void SaveStorageManager::BootOnOnPaused() {
    RaiseOnBeforeSave();
    WriteSave();
}

void SaveStorageManager::WriteSaveToDisk() {
    // The handlers must run before the write: what they pass to SaveObject lands in the buckets,
    // and WriteSave takes the buckets as they stand at that moment.
    RaiseOnBeforeSave();
    WriteSave();
}

void SaveStorageManager::SetClock(Clock clock) { clock_ = std::move(clock); }

int64_t SaveStorageManager::Now() const {
    // The same clock also dates the keys of unreadable saves, so a replaced clock changes those
    // names as well as the container's timestamp.
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Events. OnBeforeSave handlers are guarded one by one: a failing producer is logged and the
// others, and the write, still happen.
platform::SubscriptionToken SaveStorageManager::AddOnBeforeSave(Action handler) {
    return onBeforeSave_.Subscribe([handler = std::move(handler)] {
        try {
            if (handler) handler();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    });
}
bool SaveStorageManager::RemoveOnBeforeSave(platform::SubscriptionToken token) {
    return onBeforeSave_.Unsubscribe(token);
}
platform::SubscriptionToken SaveStorageManager::AddOnAfterLoad(Action handler) {
    return onAfterLoad_.Subscribe(std::move(handler));
}
bool SaveStorageManager::RemoveOnAfterLoad(platform::SubscriptionToken token) { return onAfterLoad_.Unsubscribe(token); }
platform::SubscriptionToken SaveStorageManager::AddOnRawSaveLoaded(Action handler) {
    return onRawSaveLoaded_.Subscribe(std::move(handler));
}
bool SaveStorageManager::RemoveOnRawSaveLoaded(platform::SubscriptionToken token) {
    return onRawSaveLoaded_.Unsubscribe(token);
}
platform::SubscriptionToken SaveStorageManager::AddOnBeforeSaveOnPause(Action handler) {
    return onBeforeSaveOnPause_.Subscribe(std::move(handler));
}
bool SaveStorageManager::RemoveOnBeforeSaveOnPause(platform::SubscriptionToken token) {
    return onBeforeSaveOnPause_.Unsubscribe(token);
}

void SaveStorageManager::RaiseOnBeforeSave() { onBeforeSave_.Raise(); }

void SaveStorageManager::SetSaveId(const std::string& id) {
    // Setting the current id again does not reload, so records changed in memory since the last
    // write are not replaced by the stored copy.
    if (id == saveId_) return;
    saveId_ = id;
    LoadFromPreferences();
}

std::string SaveStorageManager::DecompressOrPlain(std::string_view text) {
    try {
        return Json::Decompress(text);
    } catch (...) {
        Log::Exception(std::current_exception());
        // A failed decompression is not yet an error, as the text may be plain JSON. Parse decides
        // that afterwards.
        return std::string(text);
    }
}

void SaveStorageManager::LoadFromPreferences() {
    platform::prefs::PreferenceStore& prefs = Prefs::Current();
    // The optional keeps a missing key apart from a key that holds an empty string; only the
    // missing key is logged as a new save.
    std::optional<std::string> stored;
    if (prefs.HasKey(saveId_)) stored = prefs.GetString(saveId_);

    std::string text;
    if (!stored) {
        // A first start: nothing has been saved under this id yet.
        Log::Info(platform::Format("No save {0} yet; starting a new one", saveId_));
    } else {
        try {
            text = Json::Decompress(std::string_view(*stored));
        } catch (...) {
            Log::Exception(std::current_exception());
            text = *stored;
        }
    }

    if (!text.empty()) {
        // Parse has already set up the unlinked bucket and raised the after-load event, hence the
        // early return. A first start or an unreadable text does not raise that event. When Parse
        // fails, the text is kept exactly as it was stored, not in its decompressed form.
        if (Parse(text)) return;
        // Neither a compressed nor a plain container: keep the player's text where the next write
        // cannot reach it, and start with an empty save.
        KeepUnreadableAside(*stored);
        container_ = SaveItemsContainer{};
    }
    EnsureNotLinked();
}

std::vector<std::string> SaveStorageManager::UnreadableAsides() const {
    const std::string first = saveId_ + std::string(UNREADABLE_SUFFIX);
    // The hyphen belongs to the prefix, so "default_save_unreadable-20261227T014400Z" is found but
    // "default_save_unreadable2" is not.
    const std::string later = first + "-";
    std::vector<std::string> keys;
    for (const std::string& key : Prefs::Current().Keys())
        if (key == first || key.starts_with(later)) keys.push_back(key);
    // The first aside, then the later ones oldest first (their names end in sortable UTC times).
    std::sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) {
        if ((a == first) != (b == first)) return a == first;
        // Plain text order is time order here, as the stamps have a fixed width with the year
        // first. Of two texts from the same second, the one ending in "Z" sorts before the one
        // ending in "Z-2".
        return a < b;
    });
    return keys;
}

// The order of the steps matters: the check for a text already kept comes before anything is
// deleted, so reading the same bad save at every start never pushes out an older one.
void SaveStorageManager::KeepUnreadableAside(const std::string& stored) {
    platform::prefs::PreferenceStore& prefs = Prefs::Current();
    const std::string first = saveId_ + std::string(UNREADABLE_SUFFIX);
    std::string key = first;
    if (prefs.HasKey(first)) {
        const std::time_t now = static_cast<std::time_t>(Now());
        std::tm tm{};
        gmtime_r(&now, &tm);
        // The stamp takes 16 characters and the closing zero. A clock value of 0 gives
        // "19700101T000000Z".
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
        const std::string base = first + "-" + stamp;
        key = base;
        // Two different texts can be kept within one second. The second one gets "-2", the next
        // "-3", so no kept text is overwritten.
        for (int n = 2; prefs.HasKey(key); ++n) key = base + "-" + std::to_string(n);
    }
    std::vector<std::string> asides = UnreadableAsides();
    for (const std::string& aside : asides)
        if (prefs.GetString(aside) == stored) {
            // The same text, read again at a later start: it is kept already.
            Log::Error(platform::Format("The save {0} cannot be read; the game starts with an empty save ({1} already holds it)",
                                        saveId_, aside));
            return;
        }
    std::string dropped;
    // Past the bound, the oldest later asides make room; the first one is always kept.
    while (asides.size() >= MAX_UNREADABLE_ASIDES && asides.size() > 1) {
        prefs.DeleteKey(asides[1]);
        dropped += (dropped.empty() ? "" : ", ") + asides[1];
        asides.erase(asides.begin() + 1);
    }
    prefs.SetString(key, stored);
    // The copy is flushed before play goes on, because the next WriteSave replaces the entry under
    // the save id.
    prefs.Save();
    Log::Error(platform::Format("The save {0} cannot be read; it is kept under {1} and the game starts with an empty save{2}",
                                saveId_, key,
                                dropped.empty() ? std::string()
                                                : platform::Format(" (the oldest kept unreadable saves {0} made room)", dropped)));
}

namespace {

using Buckets = std::map<std::string, std::shared_ptr<SaveStorageManager::Bucket>, std::less<>>;

// Sorts the items of a save into their buckets as they are read: the first record of a (bucket,
// type) pair wins; items without a link or a record are left out of the buckets. A save holds the
// records of one bucket together and the buckets in order, so the last bucket is kept at hand and a
// new one is most often placed at the end.
class BucketFiller {
public:
    // The filler remembers a raw pointer into the map between calls. The map must outlive it and
    // must not be cleared while it is in use; after a clear, a new filler is needed.
    explicit BucketFiller(Buckets& buckets) : buckets_(buckets) {}

    // With buckets "a" and "c" present, an item for "d" is added at the end without a search,
    // while one for "b" or "a" goes through try_emplace, which creates the bucket or finds the
    // existing one. Items out of order are therefore placed correctly too, just more slowly.
    void Place(const LinkedItem& item) {
        if (!item.link || item.link->empty() || !item.item) return;
        const std::string& name = *item.link;
        if (!last_ || lastName_ != name) {
            auto at = buckets_.end();
            if (!buckets_.empty() && std::prev(at)->first < name)
                at = buckets_.emplace_hint(at, name, nullptr);
            else
                at = buckets_.try_emplace(name).first;
            if (!at->second) at->second = std::make_shared<SaveStorageManager::Bucket>();
            last_ = at->second.get();
            lastName_ = name;
        }
        // The key is not part of the stored item. It is derived from the record's type, so a
        // loaded bucket holds at most one record per type.
        const std::string& key = item.item.Type()->FullName();
        // Only a key greater than the last one may be appended. An equal key goes to try_emplace,
        // which leaves the record that is already there.
        if (last_->empty() || std::prev(last_->end())->first < key)
            last_->emplace_hint(last_->end(), key, item.item);
        else
            last_->try_emplace(key, item.item);
    }

private:
    Buckets& buckets_;
    SaveStorageManager::Bucket* last_ = nullptr;
    std::string lastName_;
};

// Reads the save's container from the text straight into `container` and the buckets, as
// Json::Deserialize<SaveItemsContainer> followed by sorting its items would; false when the root is
// not a container. A root "$type" and members named twice are left to the document tree.
bool ReadContainerText(platform::json::TextReader& in, platform::json::ReadContext& ctx, SaveItemsContainer& container,
                       BucketFiller& buckets) {
    namespace json = platform::json;
    const platform::reflect::TypeInfo* type = ctx.Registry().Find<SaveItemsContainer>();
    const platform::reflect::TypeInfo* itemType = ctx.Registry().Find<LinkedItem>();
    if (!type || !itemType || in.Peek() != json::TextReader::Kind::Object) {
        json::ReadObject(in.ReadDom(), type, {}, ctx);  // reports why
        return false;
    }
    if (!ctx.EnterObject()) throw json::TextReader::Unsure{};
    json::ReadContext::RecordScope record(ctx, *type);
    in.BeginObject();
    std::string scratch;
    std::vector<const platform::reflect::FieldInfo*> seen;
    while (std::optional<std::string_view> key = in.NextKey(scratch)) {
        if (*key == "$type") throw json::TextReader::Unsure{};
        const platform::reflect::FieldInfo* field = type->FindField(*key);
        if (!field || !field->codec) {
            // The value of an unknown member has to be consumed, or the reader would not reach the
            // next key. A save with additional members can thus still be read.
            in.SkipValue();
            continue;
        }
        // A second "items" array would clear container.items below but leave the first array's
        // records in the buckets, and the two would no longer agree.
        if (std::find(seen.begin(), seen.end(), field) != seen.end()) throw json::TextReader::Unsure{};
        seen.push_back(field);
        json::ReadContext::Scope scope(ctx, field->name);
        // An "items" value that is not an array is left to the field's own codec. Whatever that
        // puts into the container is then sorted into the buckets, so both hold the same items.
        if (field->name != "items" || in.Peek() != json::TextReader::Kind::Array) {
            field->codec->ReadText(field->Address(&container), in, ctx);
            if (field->name == "items")
                for (const LinkedItem& item : container.items) buckets.Place(item);
            continue;
        }
        container.items.clear();
        in.BeginArray();
        // The index counts entries in the text, including those that are skipped. If entry 1
        // cannot be read, the next one is still reported as 2 although it is stored at position 1.
        for (size_t index = 0; in.NextItem(); ++index) {
            json::ReadContext::Scope entry(ctx, index);
            LinkedItem item;
            if (!json::ReadFieldsText(&item, *itemType, in, ctx)) continue;
            // The item is placed before it is moved into the container, since the move may leave
            // it empty.
            buckets.Place(item);
            container.items.push_back(std::move(item));
        }
    }
    ctx.LeaveObject();
    type->RunAfterRead(&container);
    return true;
}

}  // namespace

// Everything is read into locals and moved into the members only after success, so a text that
// breaks off halfway leaves the current records as they were.
bool SaveStorageManager::Parse(const std::string& json) {
    RegisterSaveFormat(*registry_);
    const platform::json::ReadOptions options = ReadOptionsFor(registry_);
    SaveItemsContainer read;
    Buckets buckets;
    bool readable = false;
    // The two flags answer different questions. When direct is false the reader gave up and the
    // tree gets its turn; when direct is true but readable is false, the root is not a container
    // and no second attempt is made.
    const bool direct = platform::json::Json::ReadDirect(
        json, options, [&](platform::json::TextReader& in, platform::json::ReadContext& ctx) {
            read = SaveItemsContainer{};
            buckets.clear();
            BucketFiller filler(buckets);
            readable = ReadContainerText(in, ctx, read, filler);
        });
    if (!direct) {
        // A text the direct reader is unsure of: read through the document tree.
        std::shared_ptr<SaveItemsContainer> tree = platform::json::Json::Deserialize<SaveItemsContainer>(json, options);
        readable = tree != nullptr;
        if (tree) {
            read = std::move(*tree);
            // The direct reader may have placed some items before it gave up. Without the clear
            // they would win over the tree's, as the first record of a pair stays.
            buckets.clear();
            BucketFiller filler(buckets);
            for (const LinkedItem& item : read.items) filler.Place(item);
        }
    }
    if (!readable) return false;
    container_ = std::move(read);
    linkedItems_ = std::move(buckets);
    notLinkedItems_.reset();
    // notLinkedItems_ has to be tied to the new map before the handlers run, so that they see the
    // loaded save complete.
    EnsureNotLinked();
    onAfterLoad_.Raise();
    return true;
}

// Keeps the rule that notLinkedItems_ and the NOT_LINKED entry of linkedItems_ are the same
// bucket. The lookup creates the entry when it is missing, and an existing bucket is kept with its
// records.
void SaveStorageManager::EnsureNotLinked() {
    std::shared_ptr<Bucket>& bucket = linkedItems_[std::string(NOT_LINKED)];
    if (!bucket) bucket = std::make_shared<Bucket>();
    notLinkedItems_ = bucket;
}

void SaveStorageManager::WriteSave() {
    // The current id replaces whatever id came with the loaded text, for example from a raw save
    // made under another id.
    container_.id = saveId_;
    container_.timestamp = Now();
    // Adding 1 to 2147483647 with a plain + would be undefined for a signed number, so the version
    // wraps instead.
    container_.version = platform::WrapAdd(container_.version, int32_t{1});
    container_.items.clear();
    // The map's order writes each bucket's records together and the buckets sorted by name, the
    // order BucketFiller reads fastest. A bucket without records leaves nothing in the text and
    // does not come back from a load.
    for (const auto& [name, bucket] : linkedItems_)
        for (const auto& [key, record] : *bucket) container_.items.push_back(LinkedItem{name, record});
    std::string text = GetRawCompressedSave();
    platform::prefs::PreferenceStore& prefs = Prefs::Current();
    prefs.SetString(saveId_, text);
    prefs.Save();
}

// The items are those already in container_, which is why WriteSave rebuilds the list before it
// calls this. Only the timestamp is refreshed here.
std::string SaveStorageManager::GetRawCompressedSave() {
    RegisterSaveFormat(*registry_);
    container_.timestamp = Now();
    std::string json = platform::json::Json::Serialize(container_, WriteOptionsFor(registry_));
    return Json::Compress(json);
}

// Replaces the records in memory but does not write them to the store; that waits for the next
// save. On success the after-load handlers run first, from within Parse, then the raw-save
// handlers.
bool SaveStorageManager::LoadRawSave(const std::string& rawCompressedSave) {
    std::string json = DecompressOrPlain(rawCompressedSave);
    if (json.empty() || !Parse(json)) {
        Log::Error("The raw save cannot be read as a save; the records in memory are kept");
        return false;
    }
    onRawSaveLoaded_.Raise();
    return true;
}

// Looks into a save without loading it. The result is 0 for a text that cannot be decompressed or
// parsed, a root that is not an object, and a timestamp that is missing or not an integer, such as
// 1.5 or "12".
int64_t SaveStorageManager::GetSaveTimestamp(const std::string& rawSave) {
    try {
        std::optional<platform::json::Dom> document = platform::json::JsonText::Parse(Json::Decompress(rawSave));
        if (!document || !document->is_object()) return 0;
        auto found = document->find("timestamp");
        if (found == document->end()) return 0;
        if (found->is_number_integer()) return found->get<int64_t>();
        return 0;
    } catch (...) {
        return 0;
    }
}

void SaveStorageManager::DeleteAll() {
    container_ = SaveItemsContainer{};
    // Buckets are shared pointers, so each is emptied before the map lets go of it. Whoever still
    // holds one sees no old records.
    for (auto& [name, bucket] : linkedItems_) bucket->clear();
    std::shared_ptr<Bucket> unlinked = notLinkedItems_;
    linkedItems_.clear();
    linkedItems_.emplace(std::string(NOT_LINKED), unlinked);
    notLinkedItems_ = unlinked;
    EnsureNotLinked();
    // Subscribers to these two events have to subscribe again after a DeleteAll. The before-pause
    // and raw-save events keep their handlers.
    onBeforeSave_.Clear();
    onAfterLoad_.Clear();
    // The entry is overwritten with an empty save, not removed, so the next start finds a readable
    // save under this id. Texts kept aside are not touched.
    WriteSave();
}

// The key must be the full name of the record's type. It is not stored, and a load rebuilds it
// from the type, so a record saved under another key would not be found under that key after a
// restart.
void SaveStorageManager::SaveObject(std::string_view key, AnyObject record, std::string_view bucket) {
    auto found = linkedItems_.find(bucket);
    if (found == linkedItems_.end())
        found = linkedItems_.emplace(std::string(bucket), std::make_shared<Bucket>()).first;
    found->second->insert_or_assign(std::string(key), std::move(record));
}

// The pointer leads into the bucket's map. It stays valid while other entries come and go, and
// ends when its own entry is removed, its bucket is cleared or dropped, or a load replaces the
// buckets.
const AnyObject* SaveStorageManager::FindObject(std::string_view key, std::string_view bucket) const {
    auto found = linkedItems_.find(bucket);
    if (found == linkedItems_.end()) return nullptr;
    auto entry = found->second->find(key);
    return entry == found->second->end() ? nullptr : &entry->second;
}

bool SaveStorageManager::HasEntry(std::string_view key, std::string_view bucket) const {
    return FindObject(key, bucket) != nullptr;
}

void SaveStorageManager::RemoveEntry(std::string_view key, std::string_view bucket) {
    auto found = linkedItems_.find(bucket);
    if (found == linkedItems_.end()) return;
    auto entry = found->second->find(key);
    // A bucket that becomes empty stays in the map.
    if (entry != found->second->end()) found->second->erase(entry);
}

void SaveStorageManager::RemoveBucket(std::string_view bucket) {
    // The unlinked bucket is emptied, never removed: it must stay the one map every unlinked
    // Save writes into.
    if (bucket == NOT_LINKED) {
        notLinkedItems_->clear();
        return;
    }
    auto found = linkedItems_.find(bucket);
    if (found != linkedItems_.end()) linkedItems_.erase(found);
}

// Copies the values of an unlinked record into an object the caller already has, by writing the
// record to a document and reading that into the target. Nothing happens when there is no such
// record or either side is empty.
void SaveStorageManager::OverwriteObject(std::string_view key, const AnyObject& target) {
    const AnyObject* entry = FindObject(key, NOT_LINKED);
    if (!entry || !*entry || !target) return;
    platform::json::WriteOptions writeOptions = WriteOptionsFor(registry_);
    // The type names are left out here and not expected below; the two settings have to match,
    // since the target already exists and only its fields are to be filled.
    writeOptions.typeTags = false;
    platform::json::WriteContext writeContext(writeOptions);
    platform::json::Dom document;
    platform::json::WriteObject(entry->Get(), *entry->Type(), entry->Type(), document, writeContext);
    platform::json::ReadOptions readOptions = ReadOptionsFor(registry_);
    readOptions.typeTags = false;
    platform::json::Json::PopulateAny(document, target, readOptions);
}

void SaveStorageManager::Describe(platform::json::RecordBuilder<SaveStorageManager>& record) {
    record.Base<Module>().Interface<ISaveStorage>().Mark(ModuleMarks::DefaultModule);
}

}  // namespace vantor::core
