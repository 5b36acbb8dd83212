// Cloud functions and remote configs over the embedded server: the code of every envelope, the
// remote flag that holds calls and chooses the API, the new-record and overwrite forms of remote
// configs with their local copies, and the periodic sync passes.
#include <gtest/gtest.h>

#include "BackendFixture.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"
#include "platform/sdk/backend/RecordingBackendClient.h"

namespace {

using namespace backendtest;
using vantor::core::CloudResult;
using vantor::core::CloudScriptResponse;
using vantor::core::CloudScriptResponseCode;
using CloudScriptConfig = qorvane::playfab::PlayfabCloudScriptManager::CloudScriptConfig;
namespace calls = platform::sdk::backend::calls;
using sdk::Json;

// An answer whose code defaults to 500, as the claim answers do.
struct ClaimAnswer {
    static constexpr std::string_view kTypeName = "Tests.Backend.ClaimAnswer";
    static constexpr std::string_view kModuleName = "Tests.Backend";
    int code = 500;
    std::string error;
};

// Two config assets kept in step with title data.
class SyncedA : public platform::DataAsset {
public:
    // The tests store this type's title data under SyncedA, the part after the plus sign; for
    // InPlaceConfig it is the part after the last dot. The two forms of name cover both
    // separators.
    static constexpr std::string_view kTypeName = "Tests.Backend.Configs+SyncedA";
    static constexpr std::string_view kModuleName = "Tests.Backend";
    int level = 1;
    std::string name = "a";
    std::vector<int> steps{1, 2};
};
// A config that only the in-place load names.
class InPlaceConfig : public platform::DataAsset {
public:
    // Keep this type out of other load and save calls: the test that uses it shows that naming it
    // in the in-place load is enough to make it a saved record.
    static constexpr std::string_view kTypeName = "Tests.Backend.InPlaceConfig";
    static constexpr std::string_view kModuleName = "Tests.Backend";
    int level = 1;
};
class SyncedB : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Tests.Backend.SyncedB";
    static constexpr std::string_view kModuleName = "Tests.Backend";
    float rate = 1;
};

void RegisterTestTypes() {
    auto& registry = platform::reflect::TypeRegistry::Default();
    // The default registry outlives each fixture, and every CloudFixture calls this function.
    // ClaimAnswer stands for the whole group, so register new test types below this line.
    if (registry.IsRegistered<ClaimAnswer>()) return;
    platform::json::RegisterRecord<ClaimAnswer>(registry)
        .Field("code", &ClaimAnswer::code)
        .Field("error", &ClaimAnswer::error);
    platform::json::RegisterRecord<SyncedA>(registry)
        .Base<platform::DataAsset>()
        .Field("level", &SyncedA::level)
        .Field("name", &SyncedA::name)
        .Field("steps", &SyncedA::steps);
    platform::json::RegisterRecord<SyncedB>(registry).Base<platform::DataAsset>().Field("rate", &SyncedB::rate);
    platform::json::RegisterRecord<InPlaceConfig>(registry).Base<platform::DataAsset>().Field("level",
                                                                                              &InPlaceConfig::level);
}

struct CloudFixture : BackendFixture {
    CloudFixture() {
        RegisterTestTypes();
        syncConfig->enableDebugLog = true;
        // Echoes its arguments, so a test chooses the server's result by what it sends.
        Server().RegisterFunction("Answer", [](sdk::FunctionContext&, const Json& args) { return args; });
        Server().RegisterFunction("Throws", [](sdk::FunctionContext&, const Json& args) -> Json {
            // The argument must be a JSON string; it becomes the error name that the caller's code
            // is derived from.
            throw sdk::FunctionThrow(args.get<std::string>(), "it failed");
        });
    }
    // Sends one call, runs half a second of frames and returns what arrived. An empty optional
    // means that the promise did not resolve in that time, which is different from a result with a
    // failure code. Use it only for calls that settle within the half second, because the callback
    // writes to a local variable.
    template <typename T = CloudScriptResponse>
    std::optional<CloudResult<T>> Run(const std::string& method, Json args) {
        std::optional<CloudResult<T>> out;
        // The server and the modules use different JSON types, so the arguments cross over as
        // text.
        cloud->ExecuteCloudScript<T>(method, platform::json::Dom::parse(args.dump()))
            ->Done([&](const CloudResult<T>& r) { out = r; });
        timer->Advance(0.5);
        return out;
    }
};

TEST(CloudFunctions, EveryOutcomeIsACode) {
    CloudFixture f;
    f.StartLoggedIn();
    struct Case {
        const char* name;
        std::string method;
        Json args;
        // Empty when the function's own behaviour is enough to produce the outcome.
        std::optional<sdk::BackendFault> fault;
        CloudScriptResponseCode code;
    };
    // The cases share one session and run in order. Each fault has a single use, so it is spent by
    // its own case and the next call to Answer is served normally. The success case also carries a
    // member the record lacks, which must not turn the answer into InvalidJson.
    const Case cases[] = {
        {"unavailable", "Answer", Json::object(), sdk::BackendFault{.failCode = 1123, .uses = 1},
         CloudScriptResponseCode::NoInternet},
        {"other SDK error", "Answer", Json::object(), sdk::BackendFault{.failCode = 1000, .uses = 1},
         CloudScriptResponseCode::BadRequest},
        {"no such function", "Missing", Json::object(), std::nullopt, CloudScriptResponseCode::CloudFunctionNotFound},
        {"script exception", "Throws", "PlayFabErrorCode.", std::nullopt, CloudScriptResponseCode::ScriptException},
        {"other function error", "Throws", "SomethingElse", std::nullopt, CloudScriptResponseCode::BadRequest},
        {"no result", "Answer", nullptr, std::nullopt, CloudScriptResponseCode::EmptyResponse},
        {"not the record", "Answer", "oops", std::nullopt, CloudScriptResponseCode::InvalidJson},
        {"a member of the wrong type", "Answer", Json{{"code", "two hundred"}}, std::nullopt,
         CloudScriptResponseCode::InvalidJson},
        {"no JSON result", "Answer", Json::object(),
         sdk::BackendFault{.functionResult = sdk::BackendFault::Result::NotJson, .uses = 1},
         CloudScriptResponseCode::InvalidJson},
        {"success", "Answer", Json{{"code", 200}, {"extra", 1}}, std::nullopt, CloudScriptResponseCode::OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.auth->Connected();
        // The NoInternet case leaves the session disconnected, so the case after it has to log in
        // again; otherwise it would not test its own outcome.
        if (!f.auth->Connected().Value()) {
            f.auth->LoginWithDeviceId();
            f.timer->Advance(0.5);
        }
        if (c.fault) f.Client().AddFault(c.method, *c.fault);
        auto result = f.Run(c.method, c.args);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->code, c.code);
        // A value is present only with OK, so callers have to check the code or the optional
        // before reading it.
        EXPECT_EQ(result->value.has_value(), c.code == CloudScriptResponseCode::OK);
        if (c.code == CloudScriptResponseCode::OK) {
            EXPECT_EQ(result->value->code, 200);
        }
        if (c.code == CloudScriptResponseCode::NoInternet) {
            EXPECT_FALSE(f.auth->Connected().Value());
        }
    }

    // An answer without a code keeps the record's default: the claim failed.
    auto claim = f.Run<ClaimAnswer>("Answer", Json::object());
    ASSERT_TRUE(claim && claim->value);
    EXPECT_EQ(claim->code, CloudScriptResponseCode::OK);
    EXPECT_EQ(claim->value->code, 500);

    // Without a session nothing reaches the server.
    f.auth->Logout();
    // Counted after the logout and compared below: the refusal must come from the client side,
    // with no request added.
    const size_t sent = f.Count(calls::kExecuteCloudScript);
    auto refused = f.Run("Answer", Json::object());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, CloudScriptResponseCode::NotLoggedIn);
    EXPECT_EQ(f.Count(calls::kExecuteCloudScript), sent);
}

TEST(CloudFunctions, CallsInFlightResolveTheirOwnPromisesInAnyOrder) {
    CloudFixture f;
    f.StartLoggedIn();
    f.Server().RegisterFunction("Slow", [](sdk::FunctionContext&, const Json&) { return Json{{"code", 201}}; });
    // Slow is sent first but answers two seconds later, so Answer must overtake it. The expected
    // order 200, 201 shows that each reply goes to its own promise and not to the oldest one
    // waiting.
    f.Client().AddFault("Slow", {.delaySeconds = 2});
    std::vector<int> order;
    f.cloud->ExecuteCloudScript<CloudScriptResponse>("Slow", platform::json::Dom::object())
        ->Done([&](const CloudResult<CloudScriptResponse>& r) { order.push_back(r.value->code); });
    f.cloud->ExecuteCloudScript<CloudScriptResponse>("Answer", platform::json::Dom{{"code", 200}})
        ->Done([&](const CloudResult<CloudScriptResponse>& r) { order.push_back(r.value->code); });
    f.timer->Advance(3);
    EXPECT_EQ(order, (std::vector<int>{200, 201}));
}

TEST(CloudFunctions, CallsWaitForTheRemoteFlagWhichChoosesTheApi) {
    for (bool useFunctions : {true, false}) {
        SCOPED_TRACE(useFunctions);
        CloudFixture f;
        ScopedLogCapture log;
        // In the other round there is no entry at all, which must lead to the cloud script API.
        if (useFunctions) f.Server().SetTitleData("T1", "CloudScriptConfig", R"({"useFunctions":true})");
        std::vector<int> sentAt;
        f.Server().RegisterFunction("Mark", [&](sdk::FunctionContext&, const Json&) {
            // Records the frame in which each call reaches the server, to show below that the held
            // calls leave together.
            sentAt.push_back(f.timer->frames);
            return Json{{"code", 200}};
        });
        f.StartAuth();
        f.Frames(3);
        // The login is finished by now, so only the missing flag can hold back the calls made
        // next.
        f.StartConfigsAndCloud();
        for (int i = 0; i < 3; ++i) f.cloud->ExecuteRaw("Mark", platform::json::Dom::object(), false, false);
        // No value means that the flag is not yet known, which differs from a known false.
        EXPECT_FALSE(f.cloud->UseFunctions().has_value());
        f.Frames(6);
        ASSERT_EQ(sentAt.size(), 3u);
        // Calls arrive in frame order, so equal first and last frames mean that all three went out
        // in the same frame.
        EXPECT_EQ(sentAt[0], sentAt[2]);
        EXPECT_EQ(f.Count(useFunctions ? calls::kExecuteFunction : calls::kExecuteCloudScript, "Mark"), 3u);
        if (useFunctions) {
            EXPECT_TRUE(log.Has("Using Playfab Functions: True"));
        }
    }
}

TEST(CloudFunctions, TheRequestsCarryTheFlagsOfTheirApi) {
    CloudFixture f;
    f.StartLoggedIn();
    sdk::RecordingBackendClient recording;
    recording.SetLoggedIn(true);
    // Replaces the client after the normal start, so the recording holds only the two calls below
    // and not the login or the flag request.
    f.cloud->SetClient(&recording);
    f.cloud->ExecuteRaw("Answer", platform::json::Dom{{"b", 1}, {"a", 2}}, true, false);
    f.cloud->ExecuteRaw("Answer", platform::json::Dom::object(), true, true);
    f.Frames(2);
    ASSERT_EQ(recording.Calls().size(), 2u);
    EXPECT_EQ(recording.Calls()[0].call, calls::kExecuteCloudScript);
    // The fourth argument of ExecuteRaw picks the revision: false gives Live here, true gives
    // Latest in the second call.
    EXPECT_EQ(recording.Calls()[0].request["RevisionSelection"], "Live");
    // False although the third argument was true, so that argument does not control this field.
    EXPECT_EQ(recording.Calls()[0].request["GeneratePlayStreamEvent"], false);
    EXPECT_EQ(recording.Calls()[0].request["FunctionParameter"], (Json{{"a", 2}, {"b", 1}}));
    EXPECT_EQ(recording.Calls()[1].request["RevisionSelection"], "Latest");
}

TEST(CloudFunctions, TheFlagWaitIsBoundedWhenTheConfigNeverArrives) {
    CloudFixture f;
    f.StartAuth();
    f.Frames(3);
    // Must be in place before the modules start, because that is when the flag is requested.
    f.Client().AddFault(calls::kGetTitleData, {.neverAnswer = true});
    f.StartConfigsAndCloud();
    std::optional<CloudResult<CloudScriptResponse>> result;
    f.cloud->ExecuteCloudScript<CloudScriptResponse>("Answer", platform::json::Dom{{"code", 200}})
        ->Done([&](const CloudResult<CloudScriptResponse>& r) { result = r; });
    // The limit lies between the two checks: nothing after 14 seconds, an answer by 15.5. The held
    // call is then sent and succeeds, with the flag settled as false.
    f.timer->Advance(14);
    EXPECT_FALSE(result);
    f.timer->Advance(1.5);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->code, CloudScriptResponseCode::OK);
    EXPECT_EQ(f.cloud->UseFunctions(), false);
}

TEST(RemoteConfigs, ANewRecordComesFromTitleDataElseFromTheLocalCopy) {
    CloudFixture f;
    f.StartLoggedIn();
    auto load = [&] {
        std::shared_ptr<CloudScriptConfig> out;
        // Tells a load that answered with null from one that has not answered, since out is null
        // in both cases.
        bool settled = false;
        f.configs->LoadConfig<CloudScriptConfig>()->Done([&](const std::shared_ptr<CloudScriptConfig>& c) {
            out = c;
            settled = true;
        });
        f.timer->Advance(0.5);
        EXPECT_TRUE(settled);
        return out;
    };
    EXPECT_EQ(load(), nullptr);  // no entry, no copy

    auto copy = std::make_shared<CloudScriptConfig>();
    // Differs from the default of false, so a true flag in a loaded record can only have come from
    // this copy.
    copy->useFunctions = true;
    f.storage->Save<CloudScriptConfig>(copy);
    auto fromCopy = load();
    ASSERT_TRUE(fromCopy);
    EXPECT_TRUE(fromCopy->useFunctions);

    // An empty object is a valid entry: it gives a record with default values, and that record
    // also replaces the local copy.
    f.Server().SetTitleData("T1", "CloudScriptConfig", "{}");
    auto fresh = load();
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->useFunctions);  // a new record, not the copy
    EXPECT_FALSE(f.storage->Load<CloudScriptConfig>()->useFunctions);

    // An entry that cannot be parsed must still give a record and not null. The local copy already
    // holds false from the step before.
    f.Server().SetTitleData("T1", "CloudScriptConfig", "not json");
    auto broken = load();
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->useFunctions);

    // Offline: the login fails, the copy serves.
    f.storage->Save<CloudScriptConfig>(copy);
    // The order matters: the client goes offline first, so that the login needed after the
    // disconnect fails.
    f.Client().SetOffline(true);
    f.auth->NotifyAboutDisconnect();
    ScopedLogCapture log;
    auto offline = load();
    ASSERT_TRUE(offline);
    EXPECT_TRUE(offline->useFunctions);
    f.timer->Advance(1);
    EXPECT_TRUE(log.Has("Cannot login, using default config of type CloudScriptConfig"));
}

TEST(RemoteConfigs, AConfigOverwrittenInPlaceReadsBackFromTheSaveOfAnEarlierRun) {
    // The save is read at start, before any module loads a config: a config type must be a saved
    // record from the start of the program, or its local copy is refused and lost.
    const std::string name(platform::reflect::TypeNameOf<InPlaceConfig>);
    // Asked before the fixture exists, so when this test runs alone RegisterTestTypes has not yet
    // run and cannot be what makes the answer true.
    EXPECT_TRUE(vantor::core::IsSavedRecordType(name));

    CloudFixture f;
    f.Server().SetTitleData("T1", "InPlaceConfig", R"({"level":7})");
    f.StartLoggedIn();
    auto config = std::make_shared<InPlaceConfig>();
    f.configs->LoadConfig(config);
    f.timer->Advance(0.5);
    ASSERT_EQ(config->level, 7);
    // The load alone changes the storage in memory; the second manager below can only see what has
    // been written out.
    f.storage->WriteSaveToDisk();

    ScopedLogCapture log;
    // A second manager reading the same store plays the part of the next run. It finds level 7
    // where a fresh record would have 1, so the value must come from the save.
    auto next = std::make_shared<vantor::core::SaveStorageManager>();
    next->Init();
    const platform::reflect::AnyObject* copy = next->FindObject(name, vantor::core::NotLinkedBucket);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->As<InPlaceConfig>()->level, 7);
    EXPECT_FALSE(log.Has("is not a saved record type"));
}

struct SyncFixture : CloudFixture {
    std::shared_ptr<SyncedA> a = std::make_shared<SyncedA>();
    std::shared_ptr<SyncedB> b = std::make_shared<SyncedB>();
    SyncFixture() {
        // Set here, before StartSync builds the manager from this config.
        syncConfig->configsToSync = {vantor::core::ScriptableLink("Configs/A"),
                                     vantor::core::ScriptableLink("Configs/B")};
        syncConfig->autoSyncFrequency = 300;
    }
    // Puts a config manager with its own asset loader in place of the fixture's. The loader is set
    // before SetUp and Init, so it is there when the manager starts, and AddReady comes last so
    // that waiting modules receive a manager that is already initialised.
    void StartSync() {
        configs =
            std::make_shared<qorvane::playfab::PlayfabConfigManager>(std::make_shared<HeldConfigLink>(syncConfig));
        configs->SetAssetLoader([this](const vantor::core::ScriptableLink& link) {
            // Reads the members when the loader is called, so a test can replace an asset before
            // StartSync and have the new one synced. Any path other than Configs/A gives the
            // second asset.
            std::shared_ptr<platform::DataAsset> asset = link.GetPath() == "Configs/A"
                                                             ? std::static_pointer_cast<platform::DataAsset>(a)
                                                             : std::static_pointer_cast<platform::DataAsset>(b);
            return Promise<std::shared_ptr<platform::DataAsset>>::Resolved(asset);
        });
        configs->SetUp(&app);
        configs->Init();
        app.AddReady(configs);
    }
};

TEST(RemoteConfigs, SyncPassesOverwriteInPlaceAfterLoginAndEveryPeriodInOneChain) {
    SyncFixture f;
    // Only SyncedA has an entry; SyncedB is asked for as well but must keep its own values.
    f.Server().SetTitleData("T1", "SyncedA", R"({"level":5,"steps":[7]})");
    f.StartAuth();
    f.StartSync();  // before the login's answer: each login runs a pass
    f.Frames(6);
    ASSERT_TRUE(f.auth->LoggedIn());
    // A pass sends one request for each config in the list, so every pass adds two to this count.
    EXPECT_EQ(f.Count(calls::kGetTitleData), 2u);
    EXPECT_EQ(f.a->level, 5);
    EXPECT_EQ(f.a->name, "a");                     // members the entry lacks keep their values
    EXPECT_EQ(f.a->steps, (std::vector<int>{7}));  // lists are replaced whole
    EXPECT_EQ(f.b->rate, 1);

    // The period runs on unscaled time: a time scale of 0 does not hold it.
    f.timer->timeScale = 0;
    // With a period of 300 seconds, 299 must add nothing, and 1.5 more passes the mark and adds
    // one pass, from 2 to 4.
    f.timer->Advance(299);
    EXPECT_EQ(f.Count(calls::kGetTitleData), 2u);
    f.timer->Advance(1.5);
    EXPECT_EQ(f.Count(calls::kGetTitleData), 4u);

    // A second login runs a pass of its own; still one periodic chain.
    f.auth->LoginWithDeviceId();
    f.timer->Advance(1);
    EXPECT_EQ(f.Count(calls::kGetTitleData), 6u);
    f.timer->Advance(301);
    // One pass in 301 seconds takes the count from 6 to 8. Had the second login started a chain of
    // its own, two passes would have run and the count would be 10.
    EXPECT_EQ(f.Count(calls::kGetTitleData), 8u);
}

TEST(RemoteConfigs, AnAssetStartsWithItsLastFetchedValuesAndAnEmptyListNeverSyncs) {
    SyncFixture f;
    f.Server().SetTitleData("T1", "SyncedA", R"({"level":9})");
    f.StartAuth();
    f.Frames(3);
    // Here the login is finished before the manager starts, and the first pass must still run.
    f.StartSync();
    f.Frames(3);
    ASSERT_EQ(f.a->level, 9);
    f.storage->WriteSaveToDisk();

    // The next start, offline, with a fresh asset: the local copy read from the store restores the
    // fetched values.
    f.storage = std::make_shared<vantor::core::SaveStorageManager>();
    f.storage->Init();
    // The modules get the storage through the app, so its slot has to change along with the
    // fixture's member, and both before StartSync.
    f.app.storage = f.storage;
    f.a = std::make_shared<SyncedA>();
    f.Client().SetOffline(true);
    f.configs.reset();
    // StartSync added the old manager last. Left in the list, it would be found before the new
    // one.
    f.app.ready.pop_back();
    f.StartSync();
    // No frame has run since StartSync, so the stored values are applied during start-up itself.
    // The fresh asset began at 1 and the client is offline, so 9 can only come from the local
    // copy.
    EXPECT_EQ(f.a->level, 9);

    CloudFixture empty;
    empty.StartLoggedIn();
    // Longer than the 300-second period used above, to leave time for a periodic pass that must
    // not happen.
    empty.timer->Advance(400);
    EXPECT_EQ(empty.Count(calls::kGetTitleData), 1u);  // the cloud-function flag only
}

}  // namespace
