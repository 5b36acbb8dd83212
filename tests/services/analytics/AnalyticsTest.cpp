// The analytics hub over its providers and the embedded SDKs (first-time events, forwarding order,
// the ads module's events, provider events and parameters, keys kept out of logs and events), the
// remote switch of the Tenjin provider, and the JSON-lines sink.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/analytics/JsonlAnalyticsSink.h"
#include "platform/sdk/analytics/SinkAnalyticsSdks.h"
#include "services/analytics/AnalyticsHub.h"
#include "services/analytics/AnalyticsProviders.h"
#include "services/analytics/AnalyticsTypes.h"
#include "services/backend/ICloudConfigManager.h"
#include "tests/services/ads/FakeAds.h"
#include "tests/support/TempFolder.h"
#include "ui/pools/AppLookups.h"

namespace analyticstest {
namespace {

// A world of scene objects, current for the life of this object.
struct CurrentWorld {
    platform::World world;
    CurrentWorld() { world.MakeCurrent(); }
    ~CurrentWorld() { world.ReleaseCurrent(); }
};

using namespace qorvane::analytics;
using platform::sdk::AnalyticsEvent;
using platform::sdk::MemoryAnalyticsSink;
using qorvane::core::AnalyticsArgs;
using qorvane::core::Decimal;

constexpr const char* kDevKey = "dev-key-7731";

// Records each call it gets, with a shared journal, and can fail its init.
class RecordingProvider : public AnalyticsProvider {
public:
    std::string name = "Recorder";
    std::vector<std::string>* journal = nullptr;
    bool failInit = false;
    std::string_view ProviderName() const override { return name; }
    vantor::core::IPromisePtr<> GetInitPromise() override {
        if (failInit)
            return vantor::core::Promise<>::Rejected(platform::MakeError<platform::Exception>("cannot start"));
        return vantor::core::Promise<>::Resolved();
    }
    void LogFirstAdWatched(const std::string& p) override { Note("first " + p); }
    void LogRewardedVideoSuccess(const std::string& p) override { Note("success " + p); }
    void LogRewardedVideoStarted(const std::string& p) override { Note("started " + p); }
    void LogRewardedVideoAttemptToShow(const std::string& p) override { Note("attempt " + p); }
    void LogInterstitialWatched() override { Note("interstitial"); }
    void LogRewardedVideoError(const std::string& p, const std::string& t, const std::string& c) override {
        Note("error {" + p + "," + t + "," + c + "}");
    }
    void LogFirstPurchase(const std::string& p) override { Note("first purchase " + p); }
    void LogPurchase(const std::string& p, const std::string&, const Decimal&, const std::string&) override {
        Note("purchase " + p);
    }

private:
    void Note(const std::string& call) {
        if (journal) journal->push_back(name + ": " + call);
    }
};

struct Hub : ::testing::Test {
    CurrentWorld world;
    testsupport::TempPrefs prefs;
    platform::ScopedLogCapture log;
    std::shared_ptr<MemoryAnalyticsSink> sink = std::make_shared<MemoryAnalyticsSink>();
    adstest::ModulesApp app;
    std::shared_ptr<adstest::FakeAdsManager> ads = std::make_shared<adstest::FakeAdsManager>();
    std::vector<std::string> journal;
    platform::GameObject* root = platform::GameObject::Create("AnalyticsHub");
    AnalyticsHub* hub = root->AddComponent<AnalyticsHub>();
    RecordingProvider* first = Add<RecordingProvider>("First");
    AppsflyerManager* appsflyer = Add<AppsflyerManager>("Appsflyer");
    AppMetricaManager* appMetrica = Add<AppMetricaManager>("AppMetrica");
    RecordingProvider* second = Add<RecordingProvider>("Second");

    Hub() {
        first->name = "First";
        first->journal = &journal;
        second->name = "Second";
        second->journal = &journal;
        appsflyer->devKey = kDevKey;
        appsflyer->sdk = std::make_shared<platform::sdk::SinkAttributionSdk>(sink, [] { return int64_t{1767000000}; });
        appMetrica->sdk =
            std::make_shared<platform::sdk::SinkAppAnalyticsSdk>(sink, [] { return int64_t{1767000000}; });
        app.ready.push_back(ads);
    }
    ~Hub() override { platform::Object::DestroyImmediate(root); }
    template <typename T>
    T* Add(const std::string& name) {
        return platform::GameObject::Create(name, &root->transform())->AddComponent<T>();
    }
    void Start() {
        hub->SetUp(&app);
        hub->Init();
        journal.clear();
        sink->events.clear();
    }
    std::vector<std::string> AnalyticsLines() {
        std::vector<std::string> lines;
        for (const auto& e : log->Entries())
            if (e.message.rfind("ANALYTICS", 0) == 0) lines.push_back(e.message);
        return lines;
    }
    static bool SavedHas(const std::filesystem::path& folder, const std::string& key) {
        platform::prefs::PreferenceStore reread(folder);
        return reread.HasKey(key) && reread.GetInt(key) == 1;
    }
};

TEST_F(Hub, TheFirstRewardedSuccessSendsTheFirstTimeEventOnceBeforeTheSuccess) {
    Start();
    ads->success.Raise("u1");
    EXPECT_EQ(AnalyticsLines(),
              (std::vector<std::string>{"ANALYTICS REWARDED SUCCESS: u1", "ANALYTICS FIRST REWARDED SUCCESS: u1"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"First: first u1", "Second: first u1", "First: success u1",
                                                 "Second: success u1"}));
    EXPECT_EQ(platform::prefs::Prefs::GetInt("WatchedAd"), 1);
    EXPECT_TRUE(SavedHas(prefs.folder(), "WatchedAd"));
    ASSERT_EQ(sink->events.size(), 2u);
    EXPECT_EQ(sink->events[0].provider, "attribution");
    EXPECT_EQ(sink->events[0].name, "af_ad_view");
    EXPECT_EQ(sink->events[0].params, (platform::sdk::AnalyticsParams{
                                          {"af_adrev_ad_type", "u1"}, {"af_currency", "USD"}, {"af_revenue", "0.01"}}));
    EXPECT_EQ(sink->events[1].provider, "app_analytics");
    EXPECT_EQ(sink->events[1].name, "rewarded_ad_success");

    log->Clear();
    journal.clear();
    ads->success.Raise("u2");
    EXPECT_EQ(AnalyticsLines(), std::vector<std::string>{"ANALYTICS REWARDED SUCCESS: u2"});
    EXPECT_EQ(journal, (std::vector<std::string>{"First: success u2", "Second: success u2"}));
}

TEST_F(Hub, TheFirstPurchaseIsSentOnceAndThePriceKeepsItsScale) {
    Start();
    hub->LogPurchase("p", "EUR", Decimal::Parse("1.50"), "t");
    EXPECT_EQ(AnalyticsLines(),
              (std::vector<std::string>{"ANALYTICS PURCHASE EVENT: p", "ANALYTICS FIRST PURCHASE EVENT: p"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"First: first purchase p", "Second: first purchase p",
                                                 "First: purchase p", "Second: purchase p"}));
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].name, "af_purchase");
    EXPECT_EQ(sink->events[0].params,
              (platform::sdk::AnalyticsParams{
                  {"af_content_id", "p"}, {"af_price", "1.50"}, {"af_currency", "EUR"}, {"af_revenue", "1.50"}}));
    EXPECT_TRUE(SavedHas(prefs.folder(), "MadePurchase"));
    log->Clear();
    hub->LogPurchase("q", "EUR", Decimal{3, 0}, "t2");
    EXPECT_EQ(AnalyticsLines(), std::vector<std::string>{"ANALYTICS PURCHASE EVENT: q"});
}

TEST_F(Hub, AdsEventsAreForwardedInOrderAndAnErrorWithoutPlacementEndsTheLineAfterTheColon) {
    Start();
    ads->showStarted.Raise("loot_box");
    ads->attempt.Raise("loot_box");
    ads->interstitialWatched.Raise();
    ads->error.Raise(qorvane::core::RewardedAdErrorArgs{"", "", "204"});
    EXPECT_EQ(AnalyticsLines(),
              (std::vector<std::string>{"ANALYTICS REWARDED STARTED: loot_box", "ANALYTICS REWARDED ATTEMPT: loot_box",
                                        "ANALYTICS INTERSTITIAL WATCHED", "ANALYTICS REWARDED ERROR: "}));
    EXPECT_EQ(journal.back(), "Second: error {,,204}");
    ASSERT_EQ(sink->events.size(), 2u);
    EXPECT_EQ(sink->events[0].name, "interstitial_watched");
    EXPECT_EQ(sink->events[0].params,
              (platform::sdk::AnalyticsParams{{"af_currency", "USD"}, {"af_revenue", "0.006"}}));
    EXPECT_EQ(sink->events[1].name, "interstitial_watched");
    EXPECT_EQ(sink->events[1].provider, "app_analytics");

    hub->LogLevelUp(7);
    EXPECT_EQ(AnalyticsLines().back(), "ANALYTICS LEVEL UP: 7");
    EXPECT_EQ(sink->events.back().params, (platform::sdk::AnalyticsParams{{"af_level", "7"}}));
}

TEST_F(Hub, OnlyProvidersThatStartedAreReportedAndWithoutAnAdsModuleNoAdEventIsLogged) {
    second->failInit = true;
    app.ready.clear();
    Start();
    std::vector<std::string> initialized;
    for (const auto& e : log->Entries())
        if (e.message.rfind("Analytics Hub: ", 0) == 0) initialized.push_back(e.message);
    EXPECT_EQ(initialized, (std::vector<std::string>{"Analytics Hub: First initialized",
                                                     "Analytics Hub: AppsflyerManager initialized",
                                                     "Analytics Hub: AppMetricaManager initialized"}));
    ads->success.Raise("u1");
    EXPECT_TRUE(AnalyticsLines().empty());
    // The developer key reaches neither the log nor an event.
    hub->LogRewardedVideoSuccess("u1");
    for (const auto& e : log->Entries()) EXPECT_EQ(e.message.find(kDevKey), std::string::npos) << e.message;
    for (const auto& e : sink->events)
        for (const auto& [k, v] : e.params) EXPECT_NE(v, std::optional<std::string>(kDevKey));
}

TEST_F(Hub, CustomEventsKeepTheFirstValueOfAKeyAndAreOffWhenNotTracked) {
    Start();
    hub->LogEvent("boss",
                  AnalyticsArgs{{"level", 3}, {"won", true}, {"level", 4}, {"score", 2.5}, {"who", std::nullopt}});
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].params, (platform::sdk::AnalyticsParams{
                                          {"level", "3"}, {"won", "True"}, {"score", "2.5"}, {"who", std::nullopt}}));
    EXPECT_EQ(
        platform::sdk::JsonlAnalyticsSink::LineOf(sink->events[0]),
        R"({"ts":1767000000,"provider":"attribution","event":"boss","params":{"level":"3","score":"2.5","who":null,"won":"True"}})");
    appsflyer->trackCustomEvents = false;
    hub->LogEvent("boss", {});
    EXPECT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(AnalyticsLines().back(), "ANALYTICS EVENT: boss");
}

TEST(Decimal, KeepsItsScaleAndRefusesNonsense) {
    struct Case {
        std::string text, shown;
    };
    for (const Case& c :
         {Case{"1.50", "1.50"}, Case{"0.006", "0.006"}, Case{"-3", "-3"}, Case{".5", "0.5"}, Case{"-0.05", "-0.05"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Decimal::Parse(c.text).ToString(), c.shown);
    }
    for (const char* bad : {"", "1.2.3", "abc", "-", "99999999999999999999"})
        EXPECT_THROW(Decimal::Parse(bad), std::invalid_argument) << bad;
}

// ---- Tenjin's remote switch

class FakeConfigs : public vantor::core::Module, public vantor::core::ICloudConfigManager {
public:
    std::shared_ptr<TenjinManager::TenjinConfig> entry;
    vantor::core::IPromisePtr<platform::reflect::AnyObject> LoadConfigOf(const platform::reflect::TypeInfo&) override {
        return vantor::core::Promise<platform::reflect::AnyObject>::Resolved(
            entry ? platform::reflect::AnyObject::From(entry) : platform::reflect::AnyObject());
    }
    vantor::core::IPromisePtr<> LoadConfigInto(const platform::reflect::AnyObject&) override {
        return vantor::core::Promise<>::Resolved();
    }
};

TEST(Tenjin, TheRemoteConfigDecidesWhetherItConnects) {
    CurrentWorld world;
    qorvane::core::RegisterAnalyticsTypes(platform::reflect::TypeRegistry::Default());
    vantor::core::AppLookups::Hooks hooks;
    hooks.waitForState = [](vantor::core::AppState, std::function<void()> action) { action(); };
    vantor::core::AppLookups::Install(hooks);
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        platform::GameObject* object = platform::GameObject::Create("Tenjin");
        auto* tenjin = object->AddComponent<TenjinManager>();
        auto configs = std::make_shared<FakeConfigs>();
        configs->entry = std::make_shared<TenjinManager::TenjinConfig>();
        configs->entry->enabled = enabled;
        tenjin->cloudConfig = configs;
        tenjin->logCustomEvents = true;
        std::vector<std::string> lines;
        tenjin->logSink = [&lines](const std::string& line) { lines.push_back(line); };
        tenjin->Init();
        std::vector<std::string> expected{std::string("Tenjin config loaded: enabled: ") +
                                          (enabled ? "True" : "False") + ". Log custom events: True"};
        if (enabled) expected.push_back("Tenjin is disabled. Ignoring...");
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(tenjin->config->enabled, enabled);
        platform::Object::DestroyImmediate(object);
    }
    // No remote-config module: the provider stays off.
    platform::GameObject* object = platform::GameObject::Create("Tenjin");
    auto* tenjin = object->AddComponent<TenjinManager>();
    tenjin->Init();
    EXPECT_FALSE(tenjin->config->enabled);
    platform::Object::DestroyImmediate(object);
    vantor::core::AppLookups::Reset();
}

// ---- the JSON-lines sink

TEST(JsonlSink, EachEventIsOneLineOnDiskAtOnceAndBadTextIsReplaced) {
    testsupport::TempFolder folder;
    const auto file = platform::sdk::JsonlAnalyticsSink::DefaultFile(folder.path());
    EXPECT_EQ(file, folder.path() / "analytics" / "events.jsonl");
    auto readLines = [&file] {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    {
        platform::sdk::JsonlAnalyticsSink sink(file);
        ASSERT_TRUE(sink.IsOpen());
        sink.Write(AnalyticsEvent{5, "attribution", "af_ad_view", {{"af_currency", "USD"}}});
        // Flushed per line: readable while the sink is still open.
        EXPECT_EQ(readLines(),
                  std::vector<std::string>{
                      R"({"ts":5,"provider":"attribution","event":"af_ad_view","params":{"af_currency":"USD"}})"});
        sink.Write(AnalyticsEvent{6, "app_analytics", "bad\xff", {}});
    }
    platform::sdk::JsonlAnalyticsSink again(file);
    again.Write(AnalyticsEvent{7, "app_analytics", "interstitial_watched", {}});
    const auto lines = readLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"ts\":6,\"provider\":\"app_analytics\",\"event\":\"bad\xEF\xBF\xBD\",\"params\":{}}");
    EXPECT_EQ(lines[2], R"({"ts":7,"provider":"app_analytics","event":"interstitial_watched","params":{}})");
}

TEST(AttributionSdk, SendsNothingWithoutAKey) {
    auto sink = std::make_shared<MemoryAnalyticsSink>();
    platform::sdk::SinkAttributionSdk sdk(sink);
    sdk.init("");
    sdk.start();
    sdk.sendEvent("af_ad_view", {});
    EXPECT_TRUE(sink->events.empty());
    sdk.init("k");
    sdk.start();
    sdk.sendEvent("af_ad_view", {});
    EXPECT_EQ(sink->events.size(), 1u);
}

}  // namespace
}  // namespace analyticstest
