/*
 * Fills config objects from the backend's title data, where each config is JSON text under its
 * short type name. LoadConfigInto writes into an object it is given, LoadConfigOf builds a new
 * one, and both go through FetchWithLogin, which logs in first when there is no live connection.
 * SyncConfigs runs LoadConfigInto over the configured assets after a login and, with a positive
 * frequency, again from a timer. Values read without trouble are kept in the save storage under
 * NotLinkedBucket and stand in when the backend gives none. Both loads resolve on failure instead
 * of rejecting.
 */
#include "services/backend/PlayfabConfigManager.h"
#include "services/backend/ICloudAuthentication.h"
#include "services/backend/ConfigurableModule.h"

#include "assets/save/ISaveStorage.h"
#include "assets/save/SaveRecord.h"
#include "kernel/app/IApp.h"
#include "platform/json/Json.h"
#include "platform/json/RecordBuilder.h"
#include "services/backend/BackendHelpers.h"
#include "services/backend/IBackendSdk.h"

namespace qorvane::playfab {

namespace sdk = platform::sdk::backend;
using platform::reflect::AnyObject;
using vantor::core::CloudActionResult;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

namespace {

// A new object of the same type with the same field values (through the field tables).
AnyObject Copy(const AnyObject& object) {
    // An empty object has no type to read back into, so it skips the round trip.
    if (!object) return {};
    return platform::json::Json::FromDomAs(platform::json::Json::ToDom(object), object.Type());
}

// Reads `text` as JSON; false with the failure's message.
bool ParseEntry(const std::string& text, platform::json::Dom& out, std::string& failure) {
    platform::json::ReadOptions options;
    // Only the first warning is kept. The text can parse and still leave a warning, so this
    // function may return true with failure set; callers have to test both.
    options.warning = [&failure](const std::string& message) {
        if (failure.empty()) failure = message;
    };
    std::optional<platform::json::Dom> dom = platform::json::Json::Parse(text, options);
    if (!dom) {
        if (failure.empty()) failure = "The title data is no JSON";
        return false;
    }
    out = std::move(*dom);
    return true;
}

}  // namespace

void PlayfabConfigManagerConfig::Describe(platform::json::RecordBuilder<PlayfabConfigManagerConfig>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("configsToSync", &PlayfabConfigManagerConfig::configsToSync)
        .Field("autoSyncFrequency", &PlayfabConfigManagerConfig::autoSyncFrequency);
}

PlayfabConfigManager::~PlayfabConfigManager() {
    // A zero token means that no subscription was made, as when the player was already logged in
    // at start.
    if (auth_ && loginToken_) auth_->OnLogin().Unsubscribe(loginToken_);
}

std::shared_ptr<PlayfabConfigManagerConfig> PlayfabConfigManager::Config() const {
    auto config = GetModuleConfig<PlayfabConfigManagerConfig>();
    // Callers may use the result unchecked. The fallback is a new object at each call, so a change
    // made to it is lost.
    return config ? config : std::make_shared<PlayfabConfigManagerConfig>();
}

sdk::IBackendClient* PlayfabConfigManager::Client() {
    if (!client_ && app)
        if (auto backend = app->GetModule<IBackendSdk>()) client_ = backend->Client();
    return client_;
}

IPromisePtr<std::shared_ptr<platform::DataAsset>> PlayfabConfigManager::LoadAsset(
    const vantor::core::ScriptableLink& link) {
    // A loader held in loader_ replaces the link's own Load. The link is copied below because the
    // parameter is const and Load is called on a mutable one.
    if (loader_) return loader_(link);
    auto copy = link;
    return copy.Load();
}

// Restores saved values into the assets first, then sees to the sync. Init waits for a pass only
// when the player is already logged in; otherwise it resolves at once, so the start does not hang
// on a login that may come late or not at all.
IPromisePtr<> PlayfabConfigManager::GetInitPromise() {
    const auto config = Config();
    auth_ = app ? app->GetModule<vantor::core::ICloudAuthentication>() : nullptr;
    vantor::core::ISaveStorage* storage = app ? app->Storage() : nullptr;
    for (const vantor::core::ScriptableLink& link : config->configsToSync) {
        LoadAsset(link)->Done([storage](const std::shared_ptr<platform::DataAsset>& asset) {
            const AnyObject object = AnyObject::From(asset);
            // Puts the values saved by an earlier load into the asset, so the last fetched config
            // applies before any login. A type with no saved entry leaves the asset as shipped.
            if (storage && object && storage->HasEntry(object.Type()->FullName(), vantor::core::NotLinkedBucket))
                storage->OverwriteObject(object.Type()->FullName(), object);
        });
    }
    if (!auth_) return Promise<>::Resolved();
    if (auth_->LoggedIn()) {
        auto init = Promise<>::Create();
        SyncConfigs()->Done([init] { init->Resolve(); });
        return init;
    }
    // OnLogin comes before the login sets the connection flag: a pass started inside it would find
    // the login unconnected and start one more login per asset. The pass starts a frame later.
    loginToken_ = auth_->OnLogin().Subscribe([alive = std::weak_ptr<bool>(alive_), this] {
        if (alive.expired()) return;
        vantor::core::ITimer* timer = app ? app->Timer() : nullptr;
        if (!timer) {
            SyncConfigs();
            return;
        }
        timer->WaitForMainThread()->Done([alive, this] {
            if (!alive.expired()) SyncConfigs();
        });
    });
    return Promise<>::Resolved();
}

IPromisePtr<> PlayfabConfigManager::SyncConfigs() {
    const auto config = Config();
    // An empty list has to leave here: no load would count left down, and the pass would never
    // resolve.
    if (config->configsToSync.empty()) return Promise<>::Resolved();
    vantor::core::ITimer* timer = app ? app->Timer() : nullptr;
    // A login can start a pass while a periodic one is still scheduled. Dropping the scheduled one
    // keeps a single periodic chain; otherwise each such login would add another.
    if (pendingPass_ && timer && timer->Cancel(pendingPass_))
        Log("A sync pass starts: the pending periodic pass is dropped");
    pendingPass_.reset();
    auto pass = Promise<>::Create();
    // Counts the assets still open and is shared by their callbacks. With three configs, the first
    // two calls to settled take it from 3 to 1 and return; the third reaches 0, schedules the next
    // pass and resolves this one.
    auto left = std::make_shared<size_t>(config->configsToSync.size());
    const std::weak_ptr<bool> alive = alive_;
    auto settled = [alive, this, left, pass, frequency = config->autoSyncFrequency] {
        if (--*left != 0 || alive.expired()) return;
        vantor::core::ITimer* t = app ? app->Timer() : nullptr;
        // A frequency of 0 or less means no periodic pass. The interval runs from the end of this
        // pass, not its start, so slow loads do not run into the next one.
        if (frequency > 0 && t) {
            // Two passes can overlap when a login comes during a running one; the later to finish
            // replaces the other's schedule.
            if (pendingPass_) t->Cancel(pendingPass_);
            pendingPass_ = t->WaitForUnscaled(frequency);
            pendingPass_->Done([alive, this] {
                if (alive.expired()) return;
                // This wait has already fired, so it is cleared before SyncConfigs would try to
                // cancel it as pending.
                pendingPass_.reset();
                SyncConfigs();
            });
        }
        pass->Resolve();
    };
    for (const vantor::core::ScriptableLink& link : config->configsToSync) {
        LoadAsset(link)
            ->Done([alive, this, settled](const std::shared_ptr<platform::DataAsset>& asset) {
                if (alive.expired()) return;
                // LoadConfigInto resolves after a failed fetch too, and the Catch below covers an
                // asset that did not load. An asset that missed settled would keep left above 0
                // and the pass open.
                LoadConfigInto(AnyObject::From(asset))->Done(settled);
            })
            .Catch([settled](const std::exception_ptr&) { settled(); });
    }
    return pass;
}

// Reports through one of two callbacks: fetched when the backend was asked, otherwise when there
// was no client or no login to ask with. For a key that title data lacks, fetched gets no entry
// and an empty error text, which is how callers tell it from a failed request.
void PlayfabConfigManager::FetchWithLogin(const std::string& key, Fetched fetched, std::function<void()> otherwise) {
    const std::weak_ptr<bool> alive = alive_;
    auto fetch = [alive, this, key, fetched, otherwise] {
        if (alive.expired()) return;
        sdk::IBackendClient* client = Client();
        if (!client) {
            otherwise();
            return;
        }
        client->GetTitleData(
            sdk::GetTitleDataRequest{{key}},
            [fetched, key](const sdk::GetTitleDataResult& answer) {
                auto found = answer.Data.find(key);
                fetched(found == answer.Data.end() ? std::nullopt : std::optional<std::string>(found->second), "");
            },
            [fetched](const sdk::BackendError& error) {
                // Falls back to the error's name because callers read an empty text as a request
                // that succeeded.
                fetched(std::nullopt, error.message.empty() ? error.name : error.message);
            });
    };
    if (!auth_ && app) auth_ = app->GetModule<vantor::core::ICloudAuthentication>();
    // Both tests are needed: after NotifyAboutDisconnect the login manager still holds its
    // profile, so LoggedIn() stays true while Connected() is false. That case goes through Login
    // again.
    if (auth_ && auth_->LoggedIn() && auth_->Connected().Value()) {
        fetch();
        return;
    }
    auto notLoggedIn = [alive, this, key, otherwise] {
        if (alive.expired()) return;
        Log("Cannot login, using default config of type " + key);
        otherwise();
    };
    if (!auth_) {
        notLoggedIn();
        return;
    }
    auth_->Login()
        ->Done([fetch, notLoggedIn](CloudActionResult result) {
            // An answer other than Success is treated like a rejected login: the caller falls back
            // to what it has.
            if (result == CloudActionResult::Success)
                fetch();
            else
                notLoggedIn();
        })
        .Catch([notLoggedIn](const std::exception_ptr&) { notLoggedIn(); });
}

// Resolves with the fetched object or, failing that, with a copy of the saved one. With neither,
// the result is empty, so callers have to test it.
IPromisePtr<AnyObject> PlayfabConfigManager::LoadConfigOf(const platform::reflect::TypeInfo& type) {
    auto result = Promise<AnyObject>::Create();
    vantor::core::ISaveStorage* storage = app ? app->Storage() : nullptr;
    const std::string fullName = type.FullName();
    const std::string key = ShortTypeName(fullName);
    AnyObject local;
    // FindObject points at the object the storage holds; the copy keeps a caller's changes out of
    // it.
    if (storage)
        if (const AnyObject* held = storage->FindObject(fullName, vantor::core::NotLinkedBucket)) local = Copy(*held);
    // The callback uses this address after the function has returned, so the type record has to
    // outlive the request.
    const platform::reflect::TypeInfo* declared = &type;
    FetchWithLogin(
        key,
        [this, result, local, declared, fullName, key, storage](const std::optional<std::string>& entry,
                                                                const std::string& error) {
            if (!error.empty()) {
                Log(error);
                result->Resolve(local);
                return;
            }
            if (!entry) {
                Log("Cannot get title data with key " + key);
                result->Resolve(local);
                return;
            }
            std::string failure;
            platform::json::Dom dom;
            AnyObject fresh;
            if (ParseEntry(*entry, dom, failure)) {
                platform::json::ReadOptions options;
                // The type to build is given by declared and is not left to the fetched text.
                options.typeTags = false;
                options.warning = [&failure](const std::string& message) {
                    if (failure.empty()) failure = message;
                };
                // An array or a number is valid JSON but no config, so it leaves fresh empty.
                fresh = dom.is_object() ? platform::json::Json::FromDomAs(dom, declared, options) : AnyObject{};
                if (!fresh && failure.empty()) failure = "The title data of " + key + " is no JSON object";
            }
            // An object read with a warning is still handed out, but it is not saved, so the
            // stored copy stays the last one read without any.
            if (!fresh || !failure.empty()) {
                Log(failure);
                result->Resolve(fresh ? fresh : local);
                return;
            }
            if (storage) {
                vantor::core::ListSavedRecordType(fullName);
                // The storage gets its own copy because fresh goes on to the caller, who may
                // change it.
                storage->SaveObject(fullName, Copy(fresh), vantor::core::NotLinkedBucket);
            }
            result->Resolve(fresh);
        },
        [result, local] { result->Resolve(local); });
    return result;
}

IPromisePtr<> PlayfabConfigManager::LoadConfigInto(const AnyObject& config) {
    auto result = Promise<>::Create();
    // Nothing to fill, but the promise still resolves so that the count in SyncConfigs goes down.
    if (!config) {
        result->Resolve();
        return result;
    }
    vantor::core::ISaveStorage* storage = app ? app->Storage() : nullptr;
    const std::string fullName = config.Type()->FullName();
    const std::string key = ShortTypeName(fullName);
    // Saved values go in first and title data is written over them, so when the fetch fails the
    // object is left with the last saved config. It is changed in place, and those who hold it see
    // the new values.
    if (storage && storage->HasEntry(fullName, vantor::core::NotLinkedBucket))
        storage->OverwriteObject(fullName, config);
    FetchWithLogin(
        key,
        [this, result, config, fullName, key, storage](const std::optional<std::string>& entry,
                                                       const std::string& error) {
            if (!error.empty()) {
                Log(error);
            } else if (!entry) {
                Log("Cannot get title data with key " + key);
            } else {
                std::string failure;
                platform::json::Dom dom;
                if (ParseEntry(*entry, dom, failure)) {
                    platform::json::ReadOptions options;
                    options.typeTags = false;
                    options.warning = [&failure](const std::string& message) {
                        if (failure.empty()) failure = message;
                    };
                    // The object test comes first, so an array or a string never reaches
                    // PopulateAny and leaves config as it was.
                    if (!dom.is_object() || !platform::json::Json::PopulateAny(dom, config, options))
                        if (failure.empty()) failure = "The title data of " + key + " is no JSON object";
                }
                // Here a warning is enough to block the save; the next load then starts again from
                // the older stored entry.
                if (!failure.empty()) {
                    platform::Log::Error("Cannot overwrite the config " + key + " from title data: " + failure);
                } else {
                    if (storage) {
                        vantor::core::ListSavedRecordType(fullName);
                        // config is the live object, so a copy is stored; later changes to it must
                        // not reach the saved entry.
                        storage->SaveObject(fullName, Copy(config), vantor::core::NotLinkedBucket);
                    }
                    Log("Config loaded");
                }
            }
            result->Resolve();
        },
        [result] { result->Resolve(); });
    return result;
}

void PlayfabConfigManager::Describe(platform::json::RecordBuilder<PlayfabConfigManager>& record) {
    using vantor::core::DependsOnModules;
    // GetInitPromise looks the login module up and, without it, starts no sync, hence the declared
    // dependency.
    record.Base<vantor::core::Module>().Interface<vantor::core::ICloudConfigManager>().Mark(
        DependsOnModules::Key, DependsOnModules::Of<vantor::core::ICloudAuthentication>());
    DescribeConfigurable<PlayfabConfigManager, PlayfabConfigManagerConfig>(record);
}

}  // namespace qorvane::playfab
