// The web-service client over the embedded server (spending, the connection, forwarding before
// init) and with recording stand-ins (the feature gate, the level, funds and skin listeners, the
// client button).
#include <gtest/gtest.h>

#include "meta/webservice/OmbrixClient.h"
#include "meta/webservice/WebServiceListeners.h"
#include "meta/webservice/WebServiceTypes.h"
#include "platform/core/GameObject.h"
#include "platform/device/InstalledApps.h"
#include "platform/device/PlatformInfo.h"
#include "platform/device/UrlOpener.h"
#include "meta/webservice/OfferView.h"
#include "platform/runtime/Runtime.h"
#include "tests/meta/wallet/MetaBackendFixture.h"
#include "tests/meta/webservice/WebServiceFakes.h"

namespace {

using namespace metatest;
using namespace webtest;
using qorvane::core::HyperCasualGamePhase;
using qorvane::ombrix::OmbrixClient;
using vantor::core::PromiseState;

// Each test begins with a logged-in player and a wallet that has had 30 frames to read its
// balance. The client is left unstarted, because one test needs it between SetUp and Init.
struct ClientTest : ::testing::Test {
    // Declared before the client and so destroyed after it; the client is set up with a pointer to
    // this fixture's app.
    MetaBackendFixture f;
    platform::ScopedLogCapture log;
    std::shared_ptr<FakeGame> game = std::make_shared<FakeGame>();
    std::shared_ptr<OmbrixClient> client;

    ClientTest() {
        qorvane::ombrix::RegisterWebServiceTypes(platform::reflect::TypeRegistry::Default());
        f.StartLoggedIn();
        f.StartWallet();
        f.Frames(30);
        f.app.AddReady(game);
    }
    // The installed-app query and the platform info are static and would otherwise carry over into
    // later tests. The client is released while the app is still alive.
    ~ClientTest() override {
        platform::device::InstalledApps::SetQuery(nullptr);
        platform::device::PlatformInfo::SetCurrent({});
        client.reset();
    }
    // The order matters: the client gets its app before Init runs, and it is announced as ready
    // once Init has resolved. A failed ASSERT leaves this helper before AddReady.
    void StartClient() {
        client = std::make_shared<OmbrixClient>();
        client->SetUp(&f.app);
        ASSERT_EQ(client->Init()->CurrentState(), PromiseState::Resolved);
        f.app.AddReady(client);
    }
    // The outcome of a spend after the server answered.
    std::optional<bool> Spend(int amount) {
        // Shared with the callback, so an answer that comes after Spend has returned still writes
        // to live memory. Without an answer in 30 frames the optional stays empty, which equals
        // neither true nor false, so a missing answer cannot pass for a refusal.
        auto spent = std::make_shared<std::optional<bool>>();
        client->SpendGlimmets(amount)->Done([spent](bool ok) { *spent = ok; });
        f.Frames(30);
        return *spent;
    }
};

// The first row, level 9 with nothing else, keeps the gate shut and marks the edge below level 10.
// Each of the other four meets one condition alone, so a condition that stopped working would fail
// its own row.
TEST_F(ClientTest, TheGateOpensFromLevelTenOrWithGlimmetsOrThePartnerAppOrInTheEditor) {
    StartClient();
    ASSERT_EQ(f.wallet->Credits().Value(), 0);
    struct Case {
        int level;
        int credits;
        bool installed, editor;
        bool open;
    };
    for (const Case& c :
         {Case{9, 0, false, false, false}, Case{10, 0, false, false, true}, Case{1, 1, false, false, true},
          Case{1, 0, true, false, true}, Case{1, 0, false, true, true}}) {
        game->levelNumber = c.level;
        // Sets the balance locally, so no frames are needed between rows.
        f.wallet->ForceRefresh(c.credits);
        // Answers for one id only, so a check for a different id would read as not installed. The
        // flag is copied into the lambda because the query outlives the loop variable.
        platform::device::InstalledApps::SetQuery(
            [installed = c.installed](std::string_view id) { return installed && id == "com.partner.client"; });
        // The platform is Desktop in each row, which leaves the editor flag as the one thing
        // varied here.
        platform::device::PlatformInfo::SetCurrent({platform::device::RuntimePlatform::Desktop, c.editor});
        EXPECT_EQ(client->IsPartnerAppInstalled(), c.open)
            << "level " << c.level << " credits " << c.credits << " installed " << c.installed;
    }
    // The device was asked every time, but said "not installed" in the log only once.
    const auto infos = log->Messages(platform::LogLevel::Info);
    // Four of the five rows lack the app, so a message per refusal would give more than one.
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "com.partner.client not installed"), 1);
}

TEST_F(ClientTest, SpendingForcesTheServersBalanceAndEveryFailureIsFalse) {
    StartClient();
    f.Server().SetWallet(f.PlayerId(), 30, 0);
    f.wallet->Refresh();
    f.Frames(30);
    ASSERT_EQ(f.wallet->Credits().Value(), 30);
    EXPECT_EQ(Spend(5), true);
    // 30 - 5 = 25, read without another Refresh: the spend itself updated the wallet.
    EXPECT_EQ(f.wallet->Credits().Value(), 25);
    EXPECT_EQ(f.Calls("SpendGlimmets"), 1u);
    // The server refuses more than the balance (an answer code other than 200).
    EXPECT_EQ(Spend(80), false);
    // 80 is more than the 25 left, and a refused spend leaves the shown balance as it was.
    EXPECT_EQ(f.wallet->Credits().Value(), 25);
    // A transport failure.
    f.Client().AddFault("SpendGlimmets", Fault(1123));
    // The same amount succeeded above and 25 would cover it, so this false comes from the
    // transport fault and not from the balance.
    EXPECT_EQ(Spend(5), false);
    EXPECT_EQ(f.wallet->Credits().Value(), 25);
}

TEST_F(ClientTest, AtInitTheScreenStaysAwakeAtNinetyFramesAndTheConnectionIsMirrored) {
    // Created before StartClient, because Init writes the sleep and frame-rate settings to the
    // application that is read below.
    platform::Runtime runtime;
    StartClient();
    EXPECT_EQ(runtime.application().sleepTimeout(), platform::SleepTimeout::NeverSleep);
    EXPECT_EQ(runtime.application().targetFrameRate(), 90);
    // Compared with the login's own value first and with true next, so two matching false values
    // cannot pass.
    EXPECT_EQ(client->Connected().Value(), f.auth->Connected().Value());
    EXPECT_TRUE(client->Connected().Value());
    // Compared by address: the client hands on the wallet's own event, so there is no second
    // balance that could drift from it.
    EXPECT_EQ(&client->Glimmets(), &f.wallet->Credits());
}

TEST_F(ClientTest, BeforeItsInitTheClientRefusesReconnectsAndClaims) {
    // Built by hand instead of with StartClient, so that SetUp has run but Init has not.
    client = std::make_shared<OmbrixClient>();
    client->SetUp(&f.app);
    // Reconnect throws at once instead of returning a rejected promise. The inner catch checks the
    // text and rethrows, so that EXPECT_THROW still sees the exception type.
    EXPECT_THROW(
        {
            try {
                client->Reconnect();
            } catch (const platform::InvalidOperationException& e) {
                EXPECT_STREQ(e.what(), "Cannot reconnect. Ombrix is not initialized");
                throw;
            }
        },
        platform::InvalidOperationException);
    // A claim reports the same condition through its promise, unlike Reconnect. No frames run
    // before the message is read, so the rejection has to be there immediately.
    auto message = std::make_shared<std::string>();
    client->ClaimQuestReward("q1")->Catch(
        [message](const std::exception_ptr& e) { *message = platform::MessageOf(e); });
    EXPECT_EQ(*message, "Ombrix is not initialized. Call Ombrix.Init() and wait for promise resolve!");
    // After init a reconnect logs in again and resolves.
    ASSERT_EQ(client->Init()->CurrentState(), PromiseState::Resolved);
    // Needs frames, because the login goes through the embedded server.
    auto reconnect = client->Reconnect();
    f.Frames(30);
    EXPECT_EQ(reconnect->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(client->Connected().Value());
}

// ---- listeners and button over a recording client ----

struct ListenerTest : ::testing::Test {
    backendtest::ModulesApp app;
    // Left out of the app by the constructor; each test adds it at the moment the client should
    // become ready.
    std::shared_ptr<RecordingClient> client = std::make_shared<RecordingClient>();
    std::shared_ptr<FakeGame> game = std::make_shared<FakeGame>();
    std::shared_ptr<CountingRateUs> rateUs = std::make_shared<CountingRateUs>();
    platform::Runtime runtime;
    platform::ScopedLogCapture log;

    ListenerTest() {
        app.AddReady(game);
        app.AddReady(rateUs);
    }
    template <typename T>
    T* Make() {
        // The game object owns the listener, hence the raw pointer. Tests call OnAppInitialized
        // themselves, after `app` and any further fields are set.
        auto* listener = platform::GameObject::Create("Listener")->AddComponent<T>();
        listener->app = &app;
        return listener;
    }
};

TEST_F(ListenerTest, CompletedLevelsCountTheAchievementAndFromLevelFifteenAskForARating) {
    auto* handler = Make<qorvane::ombrix::LevelAchievementHandler>();
    handler->OnAppInitialized();
    game->completed.Raise();  // the client is not ready yet: the count waits for it
    EXPECT_TRUE(client->calls.empty());
    // Becoming ready delivers the waiting count inside this call, with no frame in between.
    app.AddReady(client);
    EXPECT_EQ(client->calls, std::vector<std::string>{"achievement complete_level 1"});
    client->calls.clear();
    // Level 14 still expects 0 requests, level 15 expects 1 and level 16 expects 2: the prompt is
    // requested again at each completion from level 15 on, not just once.
    for (int level = 2; level <= 16; ++level) {
        game->levelNumber = level;
        game->completed.Raise();
        EXPECT_EQ(rateUs->asked, level < 15 ? 0 : level - 14) << level;
    }
    // Levels 2 to 16 are 15 completions, and each adds 1 whatever the level number is.
    EXPECT_EQ(client->calls.size(), 15u);
    EXPECT_EQ(client->calls.back(), "achievement complete_level 1");
}

TEST_F(ListenerTest, MultipliedFundsCountTheQuestAndSkinsCountOnlyForTheirOwner) {
    app.AddReady(client);
    auto collector = std::make_shared<FakeCollector>();
    auto skins = std::make_shared<FakeSkins>();
    app.AddReady(collector);
    app.AddReady(skins);
    Make<qorvane::ombrix::FundsCollectorQuestHandler>()->OnAppInitialized();
    auto* unlocks = Make<qorvane::ombrix::SkinUnlockAchievementHandler>();
    // Both fields are in place before OnAppInitialized, when the handler starts to work.
    unlocks->owner = vantor::core::Link::Create<qorvane::shareddata::skins::SkinOwnerLink>("Skins/Piece");
    unlocks->achievementId = "unlock_piece_skins";
    unlocks->OnAppInitialized();

    collector->multiplied.Raise();
    auto skin = vantor::core::Link::Create<qorvane::shareddata::skins::SkinLink>("Skins/Red");
    // Three unlocks of one skin: for another owner, for a null owner and for the handler's own.
    // The last link comes from a separate Create with the same path and has to count as the same
    // owner.
    skins->unlocked.Raise(skin, vantor::core::Link::Create<qorvane::shareddata::skins::SkinOwnerLink>("Skins/Trail"));
    skins->unlocked.Raise(skin, nullptr);
    skins->unlocked.Raise(skin, vantor::core::Link::Create<qorvane::shareddata::skins::SkinOwnerLink>("Skins/Piece"));
    // The whole list is compared, so the two unlocks that do not match are shown to add nothing.
    EXPECT_EQ(client->calls, (std::vector<std::string>{"quest multiply_funds 1", "achievement unlock_piece_skins 1"}));
}

TEST_F(ListenerTest, TheButtonFollowsTheGateOnLiveChangesAndCompletedLevelsOnly) {
    auto* button = Make<qorvane::ombrix::OmbrixClientButton>();
    button->OnAppInitialized();
    EXPECT_FALSE(button->gameObject()->activeSelf());  // hidden until the client is ready
    // Set before AddReady, because the button asks the gate when the client comes.
    client->gate = true;
    app.AddReady(client);
    EXPECT_TRUE(button->gameObject()->activeSelf());

    // Shutting the gate raises no event, so the button keeps showing the earlier answer until
    // something makes it ask again.
    client->gate = false;
    const int asked = client->gateAsked;
    client->glimmets.SetValue(50);  // a balance change alone does not re-check
    game->phase.SetValue(HyperCasualGamePhase::IsPlaying);
    // Neither the balance nor the IsPlaying phase led to a question. The button is still visible
    // although the gate is now shut.
    EXPECT_EQ(client->gateAsked, asked);
    EXPECT_TRUE(button->gameObject()->activeSelf());

    // A live change does make the button ask, and it now finds the gate shut.
    client->live.SetValue(true);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    client->gate = true;
    // LevelCompleted is the phase that asks again; IsPlaying above did not.
    game->phase.SetValue(HyperCasualGamePhase::LevelCompleted);
    EXPECT_TRUE(button->gameObject()->activeSelf());
    // The gate has been asked several times by now, yet this is the single error-level line of the
    // test.
    EXPECT_EQ(log->Messages(platform::LogLevel::Error), std::vector<std::string>{"installed: True"});
}

}  // namespace

namespace {

TEST(OfferView, OnlyWebAddressesFromTheOfferWallAreOpened) {
    platform::Runtime runtime;
    platform::ScopedLogCapture log;
    // Shared with the launcher, which is stored statically, so the list stays valid for as long as
    // the launcher is installed.
    auto opened = std::make_shared<std::vector<std::string>>();
    platform::device::UrlOpener::SetLauncher([opened](const std::vector<std::string>& argv) {
        // The address is the last argument of the launch command.
        opened->push_back(argv.back());
        return true;
    });
    auto* row = platform::GameObject::Create("Offer")->AddComponent<qorvane::ombrix::OfferView>();
    row->Init();
    for (const std::string url : {"https://store.example/app?id=1", "HTTP://store.example/x", "javascript:alert(1)",
                                  "file:///etc/passwd", "intent://scan/#Intent;end", "https://", ""}) {
        qorvane::shareddata::offerwall::OfferData offer;
        offer.config.id = "o1";
        offer.config.storeUrl = url;
        // One row is reused, so each SetUp has to replace the address of the offer before it.
        row->SetUp(offer);
        row->OpenStorePage();
    }
    // Removes the static launcher so that later tests do not record into this list.
    platform::device::UrlOpener::SetLauncher(nullptr);
    EXPECT_EQ(*opened, (std::vector<std::string>{"https://store.example/app?id=1", "HTTP://store.example/x"}));
    EXPECT_EQ(log->Count(platform::LogLevel::Warning), 4u);  // every refused address, not the empty one
}

}  // namespace
