// The login module over the embedded server: the consent gate, the id race, the 5 s login race with
// a late answer, the error mapping, a restart offline, the ad and referrer reports, the player's page.
#include <gtest/gtest.h>

#include "BackendFixture.h"
#include "assets/crypto/SecurityUtil.h"
#include "platform/device/UrlOpener.h"
#include "tests/services/ads/FakeAds.h"

namespace {

using namespace backendtest;
using vantor::core::CloudActionResult;
using vantor::core::PromiseState;
namespace calls = platform::sdk::backend::calls;

TEST(BackendLogin, TheConsentGateAsksOnceAndLogsInOnlyAfterAccept) {
    BackendFixture f;
    auto local = std::make_shared<TextsLocalization>();
    // The privacy link goes into {0} and the terms link into {1}, as the expected message body
    // below shows.
    local->texts["privacy_policy_message"] = "Read {0} and {1}";
    f.app.local = local;
    auto policyConfig = std::make_shared<qorvane::playfab::PrivacyPolicyConfig>();
    policyConfig->privacyLink = "https://site/privacy";
    policyConfig->termsOfServiceLink = "https://site/terms";
    auto provider =
        std::make_shared<qorvane::playfab::PrivacyPolicyProvider>(std::make_shared<HeldConfigLink>(policyConfig));
    std::vector<qorvane::playfab::PrivacyPolicyProvider::Args> shown;
    PromisePtr<bool> answer;
    provider->SetPrompt([&](const qorvane::playfab::PrivacyPolicyProvider::Args& args) {
        shown.push_back(args);
        // The promise is kept outside the prompt so that the test decides when the player answers.
        // Until then the login has to wait.
        answer = Promise<bool>::Create();
        return answer;
    });
    provider->SetUp(&f.app);
    provider->Init();

    f.StartAuth(provider);
    // Longer than the 5 s limits of the id and login races. Neither may start while the question
    // is open, so no login has gone out and the init is still pending.
    f.timer->Advance(6);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].acceptedByDefault);
    EXPECT_EQ(shown[0].messageBody, "Read https://site/privacy and https://site/terms");
    EXPECT_EQ(f.Count(calls::kLoginWithCustomId), 0u);
    EXPECT_EQ(f.authInit->CurrentState(), PromiseState::Pending);

    answer->Resolve(true);
    f.timer->Advance(1);
    // The acceptance is written to the preferences, which outlive the session, and only then do
    // the login and the init complete.
    EXPECT_EQ(platform::prefs::Prefs::GetInt("privacy_policy_accepted"), 1);
    EXPECT_EQ(f.Count(calls::kLoginWithCustomId), 1u);
    EXPECT_EQ(f.authInit->CurrentState(), PromiseState::Resolved);

    // The next start asks nothing.
    EXPECT_TRUE(provider->IsInCompliance());
    bool complied = false;
    provider->Comply()->Done([&](bool ok) { complied = ok; });
    // No frame is run in between: with the consent already given, Comply() answers at once and
    // does not call the prompt again.
    EXPECT_TRUE(complied);
    EXPECT_EQ(shown.size(), 1u);
}

TEST(BackendLogin, ConsentOffNeverWritesThePreferenceAndARefusalQuits) {
    {
        BackendFixture f;
        auto policyConfig = std::make_shared<qorvane::playfab::PrivacyPolicyConfig>();
        // With the question switched off, Comply() succeeds without a prompt being set. No
        // acceptance is recorded, because the player gave none.
        policyConfig->showOnLoad = false;
        qorvane::playfab::PrivacyPolicyProvider provider(std::make_shared<HeldConfigLink>(policyConfig));
        provider.SetUp(&f.app);
        bool complied = false;
        provider.Comply()->Done([&](bool ok) { complied = ok; });
        EXPECT_TRUE(complied);
        EXPECT_FALSE(platform::prefs::Prefs::HasKey("privacy_policy_accepted"));
    }
    BackendFixture f;
    auto provider = std::make_shared<qorvane::playfab::PrivacyPolicyProvider>(
        std::make_shared<HeldConfigLink>(std::make_shared<qorvane::playfab::PrivacyPolicyConfig>()));
    provider->SetPrompt([](const auto&) { return Promise<bool>::Resolved(false); });
    provider->SetUp(&f.app);
    int quits = 0;
    f.app.AddReady(provider);
    // Wired by hand, not through StartAuth, so that the quit handler is in place before Init can
    // meet the refusal.
    f.auth = std::make_shared<qorvane::playfab::PlayfabAuthManager>(std::make_shared<HeldConfigLink>(f.authConfig));
    f.auth->SetQuit([&] { ++quits; });
    f.auth->SetDeviceIdentity(f.identity);
    f.auth->SetUp(&f.app);
    f.auth->Init();
    f.timer->Advance(6);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(f.Count(calls::kLoginWithCustomId), 0u);
    // A refusal is not stored either, so nothing here marks the question as answered for the next
    // start.
    EXPECT_FALSE(platform::prefs::Prefs::HasKey("privacy_policy_accepted"));
}

TEST(BackendLogin, WithoutATitleIdTheInitRejectsAndNothingIsSent) {
    BackendFixture f;
    ScopedLogCapture log;
    // Only spaces: a blank title id counts as missing.
    f.authConfig->titleId = "  ";
    f.StartAuth();
    f.timer->Advance(6);
    ASSERT_EQ(f.authInit->CurrentState(), PromiseState::Rejected);
    std::string message;
    // The init is already rejected, so this handler runs at once and fills the message for the
    // check below.
    f.authInit->Catch([&](const std::exception_ptr& e) { message = MessageOf(e); });
    EXPECT_EQ(message, "PlayfabAuthManager is not configured");
    EXPECT_TRUE(log.Has("You need to specify Playfab Title Id in the PlayfabConfig"));
    EXPECT_TRUE(f.Server().Journal().empty());
}

// The advertising id races a 5 s limit. In the first case it would come after 6 s, so nothing is
// sent at 4.8 s, the device id goes out by 5.3 s, and the id that arrives later must not cause a
// second login. The other cases get their answer at once and do not wait out the limit.
TEST(BackendLogin, TheLoginIdIsTheAdvertisingIdOrTheDeviceIdAfterFiveSeconds) {
    struct Case {
        const char* name;
        std::string advertisingId;
        std::string error;
        double delay;
        std::string expectedId;
        double loginBy;  // unscaled seconds by which the login has gone out
        const char* log;
    };
    const Case cases[] = {
        {"late advertising id", "AD-1", "", 6, "DEV-1", 5.2, nullptr},
        {"advertising id at once", "AD-1", "", 0, "AD-1", 0.1, nullptr},
        {"empty advertising id", "", "E", 0, "DEV-1", 0.1, "Cannot get Advertising Identifier: E"},
        {"all-zero advertising id", "00000000-0000-0000-0000-000000000000", "", 0, "DEV-1", 0.1,
         "Cannot get Advertising Identifier: zero id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackendFixture f;
        ScopedLogCapture log;
        f.identity->advertising = {c.advertisingId, c.error};
        f.identity->advertisingDelay = c.delay;
        f.StartAuth();
        if (c.loginBy > 1) {
            f.timer->Advance(c.loginBy - 0.4);
            EXPECT_EQ(f.Count(calls::kLoginWithCustomId), 0u);
        }
        f.timer->Advance(0.5);
        EXPECT_EQ(f.Count(calls::kLoginWithCustomId), 1u);
        f.timer->Advance(3);  // a late advertising id sends nothing more
        EXPECT_EQ(f.Count(calls::kLoginWithCustomId), 1u);
        EXPECT_EQ(f.auth->LoggedInCustomId(), c.expectedId);
        ASSERT_TRUE(f.Server().PlayerOfCustomId("T1", c.expectedId).has_value());
        ASSERT_TRUE(f.auth->Profile());
        // The profile must belong to the account that the server keeps under the expected id, not
        // merely to some account.
        EXPECT_EQ(f.auth->Profile()->Id(), f.Server().PlayerOfCustomId("T1", c.expectedId));
        if (c.log) {
            EXPECT_TRUE(log.Has(c.log));
        }
        // The id is the credential: the log shows it masked only.
        EXPECT_FALSE(log.Has("'" + c.expectedId + "'"));
    }
}

// The 5 s limit only ends the waiting. The request itself is not cancelled, and its answer is
// still processed like any other login.
TEST(BackendLogin, ALateAnswerAfterTheTimeoutStillLogsIn) {
    BackendFixture f;
    auto boot = std::make_shared<ConfigBoot>();
    f.app.boot = boot.get();
    auto referrer = std::make_shared<qorvane::playfab::AndroidReferrerProvider>();
    referrer->SetService(std::make_shared<platform::device::DesktopInstallReferrerService>("utm_source=test"));
    referrer->SetUp(&f.app);
    f.app.AddReady(referrer);
    f.cloud = std::make_shared<qorvane::playfab::PlayfabCloudScriptManager>();
    f.cloud->SetUp(&f.app);
    f.cloud->Init();
    f.app.AddReady(f.cloud);
    // Delays just the first login by 7 s; later logins answer normally until another fault is
    // added.
    f.Client().AddFault(calls::kLoginWithCustomId, {.delaySeconds = 7, .uses = 1});

    f.StartAuth();
    // Both flags start as the opposite of what is expected, so a listener that does not run cannot
    // pass the checks.
    bool connectedAtLogin = true, loggedInAtLogin = false;
    int logins = 0;
    f.auth->OnLogin().Subscribe([&] {
        ++logins;
        connectedAtLogin = f.auth->Connected().Value();
        loggedInAtLogin = f.auth->LoggedIn();
    });
    f.timer->Advance(5.1);
    // The start-up goes on after the limit even though no login has landed yet, so modules waiting
    // for it are not blocked.
    EXPECT_EQ(f.authInit->CurrentState(), PromiseState::Resolved);
    EXPECT_FALSE(f.auth->LoggedIn());
    EXPECT_EQ(logins, 0);
    f.timer->Advance(2.5);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(loggedInAtLogin);
    // OnLogin is raised before Connected turns true. A listener can use the profile at that point
    // but must not depend on the connection flag.
    EXPECT_FALSE(connectedAtLogin);
    EXPECT_TRUE(f.auth->Connected().Value());
    // The late answer also writes the profile to the local storage, which the offline restart
    // relies on.
    auto saved = f.storage->Load<qorvane::playfab::PlayfabProfile>();
    ASSERT_TRUE(saved && saved->info.PlayerProfile);
    EXPECT_FALSE(saved->info.PlayerProfile->PlayerId.empty());
    // 5.1 + 2.5 + 8 = 15.6 s in total, just past the 15 s mark, so the waiting referrer report can
    // go out.
    f.timer->Advance(8);  // without a remote-config module the cloud-function flag comes after 15 s
    EXPECT_EQ(f.Count(calls::kExecuteCloudScript, "ReportInstallReferrer"), 1u);

    // The caller of a login whose answer comes after 5 s sees Timeout; the answer still counts.
    f.Client().AddFault(calls::kLoginWithCustomId, {.delaySeconds = 7, .uses = 1});
    std::optional<CloudActionResult> result;
    f.auth->LoginWithDeviceId()->Done([&](CloudActionResult r) { result = r; });
    f.timer->Advance(5.1);
    EXPECT_EQ(result, CloudActionResult::Timeout);
    f.timer->Advance(2.5);
    EXPECT_EQ(logins, 2);
    // The client reports on each login, hence two calls; the server keeps a single report for the
    // player.
    EXPECT_EQ(f.Count(calls::kExecuteCloudScript, "ReportInstallReferrer"), 2u);
    EXPECT_EQ(f.Server().Reports("ReportInstallReferrer").size(), 1u);  // kept once per player
}

TEST(BackendLogin, LoginErrorsMapToResultsAndAnEmptyPayloadRejects) {
    BackendFixture f;
    ScopedLogCapture log;
    // An answer with no payload is treated differently by the two callers: during the init it is
    // logged and the start goes on, while a direct LoginWithDeviceId() rejects.
    f.Client().AddFault(calls::kLoginWithCustomId, {.emptyPayload = true, .uses = 1});
    f.StartAuth();
    f.timer->Advance(1);
    EXPECT_EQ(f.authInit->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(log.Has("ProcessPlayerInfo failed! Empty payload"));
    EXPECT_FALSE(f.auth->LoggedIn());

    f.Client().AddFault(calls::kLoginWithCustomId, {.emptyPayload = true, .uses = 1});
    std::string rejection;
    f.auth->LoginWithDeviceId()->Catch([&](const std::exception_ptr& e) { rejection = MessageOf(e); });
    f.timer->Advance(1);
    EXPECT_EQ(rejection, "PLAYFAB: Empty payload!");

    struct Case {
        int code;
        CloudActionResult result;
    };
    for (const Case& c :
         {Case{1001, CloudActionResult::AccountNotFound}, Case{1322, CloudActionResult::AccountNotFound},
          Case{1123, CloudActionResult::UnknownError}, Case{1000, CloudActionResult::UnknownError}}) {
        SCOPED_TRACE(c.code);
        // Each round begins with a good login, so that Connected is true and the drop to false
        // after the failure can be seen.
        f.auth->LoginWithDeviceId();
        f.timer->Advance(1);
        ASSERT_TRUE(f.auth->Connected().Value());
        f.Client().AddFault(calls::kLoginWithCustomId, {.failCode = c.code, .uses = 1});
        std::optional<CloudActionResult> result;
        bool rejected = false;
        // An error code from the backend resolves the promise with a mapped result. Rejection is
        // left for answers that cannot be used, such as the empty payload above, so callers have
        // to handle both ways.
        f.auth->LoginWithDeviceId()
            ->Done([&](CloudActionResult r) { result = r; })
            .Catch([&](const std::exception_ptr&) { rejected = true; });
        f.timer->Advance(1);
        EXPECT_EQ(result, c.result);
        EXPECT_FALSE(rejected);
        EXPECT_FALSE(f.auth->Connected().Value());
    }

    // CheckLogin rejects with the result's name, and with the login's failure.
    f.Client().AddFault(calls::kLoginWithCustomId, {.failCode = 1001, .uses = 1});
    std::string checked;
    // The text "ran" would show that the guarded action was started despite the failed login.
    f.auth->CheckLogin([&] { checked = "ran"; }, [&](const std::exception_ptr& e) { checked = MessageOf(e); });
    f.timer->Advance(1);
    EXPECT_EQ(checked, "AccountNotFound");
    f.Client().AddFault(calls::kLoginWithCustomId, {.emptyPayload = true, .uses = 1});
    f.auth->CheckLogin([&] { checked = "ran"; }, [&](const std::exception_ptr& e) { checked = MessageOf(e); });
    f.timer->Advance(1);
    EXPECT_EQ(checked, "PLAYFAB: Empty payload!");
}

// Separates two states: LoggedIn() holds as soon as a profile is known, even one from the last
// session, while Connected() needs a login answered in this one.
TEST(BackendLogin, ARestartOfflineKeepsTheSavedProfileAndLogsInAnew) {
    BackendFixture f;
    f.StartAuth();
    f.timer->Advance(1);
    ASSERT_TRUE(f.auth->LoggedIn());
    const auto id = f.auth->Profile()->Id();
    // The new storage object below reads only what was written out, so the profile has to be
    // flushed before the old one is replaced.
    f.storage->WriteSaveToDisk();

    // The next start: a new storage reads the store; the server cannot be reached.
    f.auth.reset();
    // Removes the entry added last to the ready list before StartAuth brings up a new manager.
    f.app.ready.erase(f.app.ready.end() - 1);
    f.storage = std::make_shared<vantor::core::SaveStorageManager>();
    f.storage->Init();
    f.app.storage = f.storage;
    f.Client().SetOffline(true);
    f.StartAuth();
    // Checked before any frame has run: the saved profile alone makes the player logged in.
    EXPECT_TRUE(f.auth->LoggedIn());
    EXPECT_FALSE(f.auth->Connected().Value());
    EXPECT_EQ(f.auth->Profile()->Id(), id);
    f.timer->Advance(1);

    int attempts = 0;
    f.auth->OnLoginAttempt().Subscribe([&] { ++attempts; });
    std::optional<CloudActionResult> result;
    f.auth->Login()->Done([&](CloudActionResult r) { result = r; });
    f.timer->Advance(1);
    EXPECT_EQ(attempts, 1);
    // Being unreachable resolves as UnknownError after a single attempt, and the failed login does
    // not take the saved profile away.
    EXPECT_EQ(result, CloudActionResult::UnknownError);
    EXPECT_TRUE(f.auth->LoggedIn());

    // Renaming needs the connection; logging out drops the profile and keeps the flag.
    bool notConnected = false;
    f.auth->SetDisplayName("Ann")->Catch(
        [&](const std::exception_ptr& e) { notConnected = MessageOf(e) == "Not connected"; });
    // The refusal comes at once, without a frame, and sends nothing that could be answered later.
    EXPECT_TRUE(notConnected);
    f.auth->Logout();
    EXPECT_FALSE(f.auth->LoggedIn());
    // Logging out removes the stored profile as well as the one in memory; otherwise the next
    // start would be logged in again.
    EXPECT_FALSE(f.storage->Exists<qorvane::playfab::PlayfabProfile>());
}

TEST(BackendLogin, RenamingChangesTheProfileAndTellsTheListeners) {
    BackendFixture f;
    f.StartAuth();
    f.timer->Advance(1);
    int changed = 0;
    f.auth->OnProfileChanged().Subscribe([&](const std::shared_ptr<vantor::core::ICloudProfile>&) { ++changed; });
    std::optional<vantor::core::SetDisplayNameResult> result;
    f.auth->SetDisplayName("Ann")->Done([&](vantor::core::SetDisplayNameResult r) { result = r; });
    f.timer->Advance(1);
    EXPECT_EQ(result, vantor::core::SetDisplayNameResult::Success);
    EXPECT_EQ(f.auth->Profile()->DisplayName(), "Ann");
    // One event per rename, raised by the time the result is known and the profile carries the new
    // name.
    EXPECT_EQ(changed, 1);
}

TEST(BackendLogin, AdReportsNeedALoginAndCarryTheProfileAndBuild) {
    BackendFixture f;
    auto boot = std::make_shared<ConfigBoot>();
    boot->config->buildNumber = 42;
    f.app.boot = boot.get();
    auto ads = std::make_shared<adstest::FakeAdsManager>();
    f.StartAuth();
    // Added after StartAuth, so the login module has to pick up the ads module when it becomes
    // ready and not only during its own init.
    f.app.AddReady(ads);  // the login module listens once the ads module is there
    f.cloud = std::make_shared<qorvane::playfab::PlayfabCloudScriptManager>();
    f.cloud->SetUp(&f.app);
    f.cloud->Init();
    f.app.AddReady(f.cloud);
    // An ad watched before the login is dropped, not queued: only the one raised after the login
    // shows up in the reports below.
    ads->interstitialWatched.Raise();  // before the login's answer
    f.timer->Advance(1);
    EXPECT_EQ(f.Count(calls::kExecuteCloudScript), 0u);
    ASSERT_TRUE(f.auth->LoggedIn());

    ads->interstitialWatched.Raise();
    ads->success.Raise("unit-9");
    f.timer->Advance(15);  // without a remote-config module the cloud-function flag comes after 15 s
    const std::string player = *f.auth->Profile()->Id();
    auto interstitials = f.Server().Reports("ReportInterstitialAd");
    auto rewarded = f.Server().Reports("ReportRewardedAd");
    ASSERT_EQ(interstitials.size(), 1u);
    ASSERT_EQ(rewarded.size(), 1u);
    // The build number comes from the boot config and the player id from the profile. Only the
    // rewarded report names a placement, the text raised with the event.
    EXPECT_EQ(interstitials[0]["body"],
              (platform::sdk::backend::Json{{"userId", player}, {"advertisementId", "DEV-1"}, {"buildNumber", 42}}));
    EXPECT_EQ(rewarded[0]["body"],
              (platform::sdk::backend::Json{
                  {"userId", player}, {"placement", "unit-9"}, {"advertisementId", "DEV-1"}, {"buildNumber", 42}}));
    // The desktop's referrer service has no referrer: no referrer report.
    EXPECT_EQ(f.Count(calls::kExecuteCloudScript, "ReportInstallReferrer"), 0u);
}

TEST(BackendLogin, ThePlayersPageIsOpenedOnOkayWithoutTheIdInTheLog) {
    BackendFixture f;
    ScopedLogCapture log;
    f.authConfig->host = "https://site.example";
    f.StartAuth();
    f.timer->Advance(1);
    std::vector<std::string> opened;
    // Replaces the real opener, so no browser starts. The address is the second argument, and
    // returning true reports a successful launch.
    platform::device::UrlOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.at(1));
        return true;
    });
    std::string message;
    std::function<void()> okay;
    f.auth->SetConfirm([&](const std::string& text, std::function<void()> onOkay) {
        message = text;
        // Kept so that the test can press Okay itself; nothing may open before that.
        okay = std::move(onOkay);
    });
    int raised = 0;
    f.auth->OnUserOpenedWebInterface().Subscribe([&] { ++raised; });

    // Without cipher settings nothing opens.
    vantor::core::SecurityUtil::Configure(std::nullopt);
    f.auth->OpenWebInterface();
    EXPECT_EQ(message,
              "You are about to leave the game to <b>site.example</b>. If you agree, press 'Okay' to proceed.");
    okay();
    EXPECT_TRUE(opened.empty());

    vantor::core::SecurityUtil::Configure(vantor::core::SecurityKeyMaterial{"0123456789abcdef", "saltsaltsalt!"});
    f.auth->SetPlatform({platform::device::RuntimePlatform::Ios, false});
    f.auth->OpenWebInterface();
    okay();
    ASSERT_EQ(opened.size(), 1u);
    // Encrypting the same id again must give the same text for this comparison to work, so the
    // cipher's result has to depend only on the id and the key material.
    const std::string cipher = vantor::core::SecurityUtil::Encrypt("DEV-1");
    EXPECT_EQ(opened[0], "https://site.example/user?id=" + cipher + "&titleId=T1&platform=ios");
    // Raised once in all, so the first try, which opened nothing, did not count as opening the
    // page.
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(log.Has(cipher));
    // The cipher settings and the launcher are shared by the whole process, so both are put back
    // for the tests that follow.
    vantor::core::SecurityUtil::Configure(std::nullopt);
    platform::device::UrlOpener::SetLauncher(nullptr);
}

}  // namespace

namespace {

using namespace backendtest;

// A referrer service that keeps its callbacks; the test delivers notifications.
struct HeldReferrerService : platform::device::IInstallReferrerService {
    // One entry per Fetch, in call order. Its size tells whether a request went to the service or
    // was answered from what the provider kept.
    std::vector<Callback> waiting;
    void Fetch(Callback onCollected) override { waiting.push_back(std::move(onCollected)); }
};

TEST(InstallReferrer, OneHandlerPerRequestAndTheFirstReferrerIsKept) {
    BackendFixture f;
    auto service = std::make_shared<HeldReferrerService>();
    qorvane::playfab::AndroidReferrerProvider provider;
    provider.SetService(service);
    provider.SetUp(&f.app);

    std::vector<std::string> got;
    std::string error;
    provider.GetReferrer()->Catch([&](const std::exception_ptr& e) { error = MessageOf(e); });
    ASSERT_EQ(service->waiting.size(), 1u);
    // An empty answer rejects and is not remembered, so the next request asks the service again
    // and the list grows to 2.
    service->waiting[0](platform::device::InstallReferrerInfo{});  // nothing collected
    f.Frames(2);
    EXPECT_EQ(error, "Empty referrer");

    provider.GetReferrer()->Done([&](const qorvane::playfab::InstallReferrer& r) { got.push_back(r.referrer); });
    ASSERT_EQ(service->waiting.size(), 2u);
    platform::device::InstallReferrerInfo info;
    info.referrer = "utm_source=a";
    // The service may call back at any moment; the provider passes the result on only in a later
    // frame, so the caller's handler does not run inside this call.
    service->waiting[1](info);
    EXPECT_TRUE(got.empty());  // on a later frame
    f.Frames(2);
    EXPECT_EQ(got, (std::vector<std::string>{"utm_source=a"}));
    provider.GetReferrer()->Done([&](const qorvane::playfab::InstallReferrer& r) { got.push_back(r.referrer); });
    EXPECT_EQ(service->waiting.size(), 2u);  // answered from the kept referrer
    // No frame is needed this time: a kept referrer is delivered as soon as the handler is
    // attached.
    EXPECT_EQ(got.size(), 2u);

    provider.SetPlatform({platform::device::RuntimePlatform::Android, true});
    provider.GetReferrer()->Done([&](const qorvane::playfab::InstallReferrer& r) { got.push_back(r.referrer); });
    // With the second platform value set to true the placeholder is returned, even though a real
    // referrer is already kept.
    EXPECT_EQ(got.back(), "editor-placeholder-referrer");
}

}  // namespace

namespace {

TEST(PlayfabProfileRecord, TheSavedFormKeepsTheSdkFieldNamesUnderInfo) {
    // The type name and the JSON form both depend on the registration made here, so it has to come
    // first.
    backendtest::RegisterLayers();
    EXPECT_EQ(platform::reflect::TypeNameOf<qorvane::playfab::PlayfabProfile>, "Qorvane.Playfab.PlayfabProfile");
    qorvane::playfab::PlayfabProfile profile;
    profile.info.PlayerProfile = platform::sdk::backend::PlayerProfileModel{"P1", "Ann", ""};
    const std::string text = platform::json::Json::Serialize(profile);
    // The keys come out in alphabetical order, not in the order of the initializer above. An empty
    // avatar address is still written, while parts of info that were not set are left out. Saves
    // already on players' devices use these names, so changing one would make old profiles
    // unreadable.
    EXPECT_EQ(text, R"({"info":{"PlayerProfile":{"AvatarUrl":"","DisplayName":"Ann","PlayerId":"P1"}}})");

    // A stored profile reads back; one without a player profile has no id and no name.
    auto read = platform::json::Json::Deserialize<qorvane::playfab::PlayfabProfile>(
        R"({"info":{"PlayerProfile":{"PlayerId":"P2","DisplayName":""},"AccountInfo":{"PlayFabId":"P2"}}})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Id(), "P2");
    // An empty name is a value of its own and differs from the nullopt returned below when there
    // is no player profile at all.
    EXPECT_EQ(read->DisplayName(), "");
    // The account info is present but names no such link, which has to read as not linked.
    EXPECT_FALSE(read->LinkedToFacebook());
    auto empty = platform::json::Json::Deserialize<qorvane::playfab::PlayfabProfile>(R"({"info":{}})");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Id(), std::nullopt);
    EXPECT_EQ(empty->DisplayName(), std::nullopt);
}

}  // namespace
