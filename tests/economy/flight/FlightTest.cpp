/*
 * Drives coin flights from Emit to the last credit and checks that the currency receives exactly
 * the emitted amount, however the flight goes. An emitter splits an amount over its coins, steers
 * them to a drawer of the same currency, and credits shares as coins land; without such a drawer
 * they land at once. Flights cut short by a save, by destruction or by an inactive view must still
 * pay in full. The fixture builds emitters and drawers and records each credit, and an emitter
 * must be taken from its pool again before it is reused. The last tests cover the drawers and the
 * landing sound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/views/ViewFactory.h"
#include "economy/inventory/InventoryItemState.h"
#include "economy/ui/BounceFundsDeltaEffect.h"
#include "economy/ui/FundsBalanceDrawer.h"
#include "economy/ui/FundsEmitter.h"
#include "economy/ui/LimitedFundsBalanceDrawer.h"
#include "assets/sound/DecodedAudioClip.h"
#include "assets/sound/ISoundManager.h"
#include "kernel/timer/CoroutineTimer.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/RenderTypes.h"
#include "tests/economy/EconomyTestSupport.h"
#include "tests/ui/KeptText.h"
#include "ui/adapters/IText.h"

using namespace economytest;
using platform::Vector3;
using qorvane::utils::ui::FundsBalanceDrawer;
using qorvane::utils::ui::FundsEmitter;
using vantor::core::PromiseState;

namespace {

// A label that keeps its text.
using Label = uitest::KeptText;

// Counts the one-shot sounds asked for.
struct CountingSounds : vantor::sound::ISoundManager {
    int played = 0;
    float lastVolume = 0;
    vantor::core::IPromisePtr<> Init() override { return vantor::core::Promise<>::Resolved(); }
    void Unload() override {}
    void SetUp(vantor::core::IApp*) override {}
    std::shared_ptr<vantor::core::Signal<vantor::core::ReInitializationResult>> HandleReInitialization() override {
        return nullptr;
    }
    void PlayOnce(AudioClipLink&, vantor::sound::SoundType type, float volume) override {
        // Only SFX requests are counted, but the volume of a request of any type is remembered.
        if (type == vantor::sound::SoundType::SFX) ++played;
        lastVolume = volume;
    }
    void PlayLoop(AudioClipLink&, vantor::sound::SoundType, float) override {}
    void StopLoop(AudioClipLink&, vantor::sound::SoundType) override {}
    void SetMuted(bool, vantor::sound::SoundType) override {}
    void SetMutedAll(bool) override {}
    bool IsMuted(vantor::sound::SoundType) override { return false; }
    bool IsMutedAll() override { return false; }
    void PlayOncePitched(AudioClipLink&, float, float) override {}
    void Vibrate() override {}
    bool IsVibrationEnabled() override { return false; }
    void SetVibrationEnabled(bool) override {}
};

// Sets up the currencies, a flight view template and a credit log for the flight tests.
// NewEmitter, NewDrawer and FlyOut cover the usual path: make the view, give its coins a target,
// and step frames until the view is inactive.
struct Flights : EconomyFixture {
    std::shared_ptr<qorvane::core::IFundsSource> coins;
    // Every credit the coins currency received, in order.
    std::vector<std::string> credits;

    Flights() {
        // The flight template below names Platform.ParticleSystem, so the render types are
        // registered before anything is preloaded.
        platform::RegisterRenderTypes(Registry());
        // Added first on purpose: the save test takes links.front() as the link of this currency.
        AddCurrency("Funds/Coins", "0");
        AddCurrency("Funds/Gems", "0");
        AddTemplate("Views/CoinFlight", R"({"name": "CoinFlight", "components": [
            {"type": "Platform.ParticleSystem", "fields": {"playOnAwake": false, "rateOverTime": 0}},
            {"type": "Qorvane.Utils.UI.FundsEmitter", "fields": {"maxParticlesAmount": 20}}]})");
        AddCurrency("Funds/Flying", "0", "0", "Views/CoinFlight");
        // Points at a view for which no template is added here, so that making the view fails.
        AddCurrency("Funds/Broken", "0", "0", "Views/Missing");
        AddCurrency("Funds/Keys", "1", "3");
        Preload();
        coins = Source("Funds/Coins");
        // Records the step, new minus old, rather than the balance, so every landing that pays
        // something leaves one entry with its share.
        coins->Amount().AddOnValueChangedDelta([this](BigNumber o, BigNumber n) {
            credits.push_back(BigNumber(mpz_class(n.Value() - o.Value())).ToDecimalString());
        });
    }

    // An emitter with its particle system, active as when taken from its pool.
    FundsEmitter* NewEmitter(int maxParticles = 100) {
        auto* object = platform::GameObject::Create("Coins");
        auto* particles = object->AddComponent<platform::ParticleSystem>();
        // With playback on awake off and a rate of 0, the system makes no particles of its own,
        // and the ones in it are the coins that Emit asked for.
        particles->playOnAwake = false;
        particles->rateOverTime = 0;
        // Well above the coin counts used here, so the emitter's own limit decides how many coins
        // fly unless a test lowers this one.
        particles->maxParticles = 1000;
        auto* emitter = object->AddComponent<FundsEmitter>();
        // The limit is set before the emitter is woken and taken from its pool. With a limit of 0
        // or less, the particle buffer is expected to be empty as soon as this helper returns.
        emitter->maxParticlesAmount = maxParticles;
        emitter->Awake();
        emitter->TakeFromPool();
        return emitter;
    }

    // A text drawer of the currency whose coins land at `where`.
    FundsBalanceDrawer* NewDrawer(const std::string& address, Vector3 where) {
        auto* object = platform::GameObject::Create("Balance");
        auto* drawer = object->AddComponent<FundsBalanceDrawer>();
        drawer->SetUp(vantor::core::Link::Create<qorvane::core::FundsSourceLink>(address));
        // The landing point is a child object of its own, so a test can place it without relying
        // on where the drawer itself is.
        auto* point = platform::GameObject::Create("Target", &object->transform());
        point->transform().SetPosition(where);
        drawer->emitterTarget.Reset(&point->transform());
        return drawer;
    }

    // Steps frames of the given lengths in turn until the emitter is back in its pool.
    int FlyOut(FundsEmitter* emitter, const std::vector<float>& frameTimes, int limit = 5000) {
        // Frame lengths repeat in a cycle: {a, b} gives a, b, a, b. The limit ends a flight that
        // never finishes, so callers check Active afterwards. An emitter that is already inactive
        // gives 0.
        int frames = 0;
        while (emitter->Active() && frames < limit) Frame(frameTimes[size_t(frames++) % frameTimes.size()]);
        return frames;
    }
};

TEST_F(Flights, CoinsAndSharesFollowTheAmount) {
    struct Case {
        int amount;
        int coins;
        std::vector<std::string> credits;
    } cases[] = {
        {7, 7, std::vector<std::string>(7, "1")},
        {100, 100, std::vector<std::string>(100, "1")},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        credits.clear();
        // The currency keeps its balance from case to case, 7 after the first and 107 after the
        // second, so each case is measured from its own start.
        const BigNumber before = coins->Amount().Value();
        auto* emitter = NewEmitter();
        ASSERT_NE(emitter->particles.Get(), nullptr);
        // No drawer of the currency: every coin lands where it starts, in the first frame.
        emitter->Emit(coins, BigNumber(c.amount), Vector3{1, 2, 3});
        EXPECT_EQ(emitter->CoinCount(), c.coins) << c.amount;
        EXPECT_EQ(credits, c.credits) << c.amount;
        EXPECT_EQ(coins->Amount().Value(), before + BigNumber(c.amount));
        Frame();
        EXPECT_FALSE(emitter->Active()) << c.amount;
        EXPECT_FALSE(emitter->IsEmitting());
    }
}

TEST_F(Flights, TwoHundredFiftyInAHundredCoins) {
    auto* emitter = NewEmitter();
    emitter->Emit(coins, BigNumber(250), Vector3{});
    EXPECT_EQ(emitter->CoinCount(), 100);
    // 100 coins at 2 each would carry only 200, so the share is 3. 83 coins pay 249, the next pays
    // the last 1, and the remaining 16 land without a credit.
    std::vector<std::string> expected(83, "3");
    expected.push_back("1");
    EXPECT_EQ(credits, expected);
    EXPECT_EQ(Balance(coins), "250");
    // The flight ends at the start of the next frame, with nothing more credited.
    EXPECT_TRUE(emitter->Active());
    Frame();
    EXPECT_FALSE(emitter->Active());
    EXPECT_EQ(Balance(coins), "250");
}

TEST_F(Flights, AnEmitterWithoutCoinsCreditsTheWholeAmountAtOnce) {
    NewDrawer("Funds/Coins", Vector3{30, 0, 0});  // far away: a coin would need many frames
    // A limit of 0 and a negative one both mean that no coin can carry the amount. The cases
    // include an amount of 0, which must end the flight too.
    struct Case {
        int maxParticles;
        int amount;
    } cases[] = {{0, 250}, {0, 1}, {-3, 250}, {-3, 7}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxParticles) + " coins for " + std::to_string(c.amount));
        credits.clear();
        const BigNumber before = coins->Amount().Value();
        auto* emitter = NewEmitter(c.maxParticles);
        EXPECT_TRUE(emitter->particlesBuffer.empty());
        emitter->Emit(coins, BigNumber(c.amount), Vector3{});
        EXPECT_EQ(Balance(coins), (before + BigNumber(c.amount)).ToDecimalString());
        // The whole amount comes as a single credit, and an amount of 0 does not notify at all.
        EXPECT_EQ(credits.size(), c.amount > 0 ? 1u : 0u);
        EXPECT_EQ(emitter->CoinCount(), 0);
        EXPECT_FALSE(emitter->IsEmitting());
        EXPECT_FALSE(emitter->Active()) << "the view is back in its pool";
        // The same view taken from its pool again does the same.
        emitter->TakeFromPool();
        emitter->Emit(coins, BigNumber(c.amount), Vector3{});
        Frame();
        // Twice the amount, because the view has emitted two times since the balance was read: 250
        // becomes 500 in the first case.
        EXPECT_EQ(Balance(coins), (before + BigNumber(2 * c.amount)).ToDecimalString());
    }
}

TEST_F(Flights, CoinsThatCanNeverMoveStillCreditTheWholeAmount) {
    NewDrawer("Funds/Coins", Vector3{3, 0, 0});
    // A coin that cannot move would never reach a drawer 3 units away, and its share would stay
    // unpaid. Such flights have to finish at once, while flights in which some coin can move must
    // really take frames.
    struct Case {
        float minSpeed, maxSpeed, damping;
        bool flies;  // some coin moves, so the flight takes frames
    } cases[] = {
        {0, 0, 2, false},
        {-2, -1, 2, false},
        {0, 5, 2, true},      // no start speed, but it grows
        {-1, 5, 0, true},
        {4, 0, 2, true},      // keeps its start speed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minSpeed) + ".." + std::to_string(c.maxSpeed));
        const BigNumber before = coins->Amount().Value();
        auto* emitter = NewEmitter(10);
        emitter->minSpeed = c.minSpeed;
        emitter->maxSpeed = c.maxSpeed;
        emitter->damping = c.damping;
        // 95 does not divide evenly over 10 coins, so a lost or repeated remainder would show in
        // the balance.
        emitter->Emit(coins, BigNumber(95), Vector3{});
        EXPECT_EQ(emitter->CoinCount(), 10);
        const int frames = FlyOut(emitter, {1.0f / 60.0f});
        EXPECT_FALSE(emitter->Active());
        EXPECT_EQ(Balance(coins), (before + BigNumber(95)).ToDecimalString());
        // Flights that can move are held to more than two frames, so paying everything out at the
        // start would fail here.
        if (c.flies)
            EXPECT_GT(frames, 2);
        else
            EXPECT_LE(frames, 1);
    }
}

TEST_F(Flights, CoinsFlyToTheWorldPointUnderAUiBalanceOnScreen) {
    platform::Screen::SetResolution(540, 960);
    // The screen and the canvas each take a size of their own. Both get the same one, so UI
    // positions and camera rays use the same pixels.
    platform::ui::Canvas::SetScreenSize(540, 960);
    auto* cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 10, 0});
    cameraObject->transform().SetEulerAngles({90, 0, 0});  // straight down, +z up on screen
    auto* camera = cameraObject->AddComponent<platform::Camera>();

    auto* canvasObject = platform::GameObject::Create<platform::ui::RectTransform>("Hud");
    auto* canvas = canvasObject->AddComponent<platform::ui::Canvas>();
    // The plane distance is the depth at which the screen point is turned into a world point. The
    // camera is at height 10 and looks straight down, so the point lies at 10 - 2 = 8.
    canvas->SetPlaneDistance(2);
    auto* balance = platform::GameObject::Create<platform::ui::RectTransform>("Balance", &canvasObject->transform());
    auto* rect = dynamic_cast<platform::ui::RectTransform*>(&balance->transform());
    ASSERT_NE(rect, nullptr);
    rect->SetAnchoredPosition({200, 400});  // up and to the right of the screen's middle
    const platform::Vector2 screen = rect->screenPosition();
    // Worked out from the camera alone, as an independent check on what FlightPoint returns.
    const Vector3 expected = camera->ScreenToWorldPoint({screen.x, screen.y, 2});
    const Vector3 point = FundsEmitter::FlightPoint(*rect);
    EXPECT_NEAR(point.x, expected.x, 1e-4f);
    EXPECT_NEAR(point.y, 8.0f, 1e-4f);  // two units in front of the camera
    EXPECT_NEAR(point.z, expected.z, 1e-4f);
    // Right on the screen is +x and up is +z for this camera, so an element up and to the right
    // must give two positive values.
    EXPECT_GT(point.x, 0.0f);
    EXPECT_GT(point.z, 0.0f);
    // An object of the 3D scene is its own point; so is a UI element when no camera sees it.
    auto* tile = platform::GameObject::Create("Tile");
    tile->transform().SetPosition({1, 0, -2});
    EXPECT_EQ(FundsEmitter::FlightPoint(tile->transform()), (Vector3{1, 0, -2}));

    // A drawer on the canvas: its coins land at that world point, not at the element's UI position.
    auto* drawer = balance->AddComponent<FundsBalanceDrawer>();
    drawer->SetUp(vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Funds/Coins"));
    drawer->emitterTarget.Reset(rect);
    auto* emitter = NewEmitter(10);
    emitter->Emit(coins, BigNumber(10), Vector3{0, 0, 0});
    // Keeps the closest approach of any coin to the world point and to the raw UI position. A
    // small first distance and a large second one show which of the two the coins were steered to.
    float nearest = 1e9f, nearestUi = 1e9f;
    for (int frames = 0; emitter->Active() && frames < 5000; ++frames) {
        Frame();
        for (int i = 0; i < emitter->CoinCount(); ++i) {
            const Vector3 at = emitter->particlesBuffer[size_t(i)].position;
            if (at.x < -1000) continue;  // landed and parked
            nearest = std::min(nearest, (at - point).Magnitude());
            nearestUi = std::min(nearestUi, (at - balance->transform().position()).Magnitude());
        }
    }
    EXPECT_FALSE(emitter->Active());
    EXPECT_EQ(Balance(coins), "10");
    EXPECT_LT(nearest, 0.1f);
    EXPECT_GT(nearestUi, 100.0f);

    platform::Object::Destroy(cameraObject);
    // The frame lets the destruction take effect, so that FlightPoint finds no camera and falls
    // back to the element's own position.
    Frame();
    EXPECT_EQ(FundsEmitter::FlightPoint(*rect), rect->position());
}

TEST_F(Flights, FlightToADrawerCreditsExactlyTheAmountHoweverFramesFall) {
    NewDrawer("Funds/Gems", Vector3{-4, 0, 0});  // another currency's drawer is not a target
    NewDrawer("Funds/Coins", Vector3{3, 4, 0});
    // Mixes steady, uneven, zero-length and one-second frames with amounts above, below and not
    // divisible by the coin count. Neither a frame without time nor a very long one may lose or
    // repeat a credit.
    struct Case {
        int amount;
        std::vector<float> frameTimes;
        float minDelay, maxDelay;
    } cases[] = {
        {250, {1.0f / 60.0f}, 0.1f, 1.0f},
        {250, {1.0f / 30.0f, 0.25f}, 0.1f, 1.0f},
        {1001, {0.0f, 1.0f / 60.0f, 0.5f}, 0.1f, 1.0f},
        {7, {1.0f}, 0.1f, 1.0f},
        // No steering delay at all: coins head straight for the drawer.
        {55, {1.0f / 60.0f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const BigNumber before = coins->Amount().Value();
        auto* emitter = NewEmitter();
        emitter->minDelay = c.minDelay;
        emitter->maxDelay = c.maxDelay;
        emitter->Emit(coins, BigNumber(c.amount), Vector3{});
        // The drawer is 5 units away (3, 4, 0), so no coin can already be at its target when Emit
        // returns.
        EXPECT_EQ(coins->Amount().Value(), before) << "nothing lands at the start";
        BigNumber last = before;
        int frames = 0;
        while (emitter->Active() && frames < 5000) {
            Frame(c.frameTimes[size_t(frames++) % c.frameTimes.size()]);
            // Landings only add, so the balance may stand still between frames but must not drop.
            EXPECT_GE(coins->Amount().Value(), last);
            last = coins->Amount().Value();
        }
        EXPECT_LT(frames, 5000) << c.amount;
        // Even with one-second frames the flight has to outlast its first frame.
        EXPECT_GT(frames, 1) << c.amount;
        EXPECT_EQ(coins->Amount().Value(), before + BigNumber(c.amount)) << c.amount;
    }
}

TEST_F(Flights, FewerCoinsThanAskedStillCreditTheWhole) {
    NewDrawer("Funds/Coins", Vector3{2, 0, 0});
    auto* emitter = NewEmitter(10);
    platform::ParticleSystem* system = emitter->particles.Get();
    ASSERT_NE(system, nullptr);
    system->maxParticles = 4;  // the system takes only 4 of the 10 coins
    emitter->Emit(coins, BigNumber(95), Vector3{});
    EXPECT_EQ(emitter->CoinCount(), 4);
    FlyOut(emitter, {1.0f / 60.0f});
    EXPECT_FALSE(emitter->Active());
    // Ten coins would need shares of up to 10 to carry 95, and four such shares make only 40. The
    // payout therefore has to cover the coins that the system did not accept.
    EXPECT_EQ(Balance(coins), "95");
}

TEST_F(Flights, BeforeSaveCreditsCoinsInTheAirAndEndsTheFlight) {
    NewDrawer("Funds/Coins", Vector3{30, 0, 0});
    auto* emitter = NewEmitter();
    emitter->Emit(coins, BigNumber(250), Vector3{});
    // A few frames start the flight, but 30 units are too far to finish it. The two asserts below
    // make sure that some of the amount is still unpaid when the save begins.
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_TRUE(emitter->Active());
    ASSERT_LT(coins->Amount().Value(), BigNumber(250));

    // Writing the save is what ends the flight: the unpaid shares are credited before the record
    // is stored.
    storage->WriteSaveToDisk();
    EXPECT_EQ(Balance(coins), "250");
    EXPECT_FALSE(emitter->Active());
    EXPECT_FALSE(emitter->IsEmitting());
    // The write carries the whole amount (a kill now loses nothing).
    auto record = storage->Load<qorvane::core::shareddata::inventory::InventoryItemState>(*links.front());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->amount.ToDecimalString(), "250");
    // Reopening the storage makes the second Load read what was really written, not a record still
    // held in memory.
    OpenStorage();
    record = storage->Load<qorvane::core::shareddata::inventory::InventoryItemState>(*links.front());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->amount.ToDecimalString(), "250");

    // Coins that were paid out early must not land a second time in later frames.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(Balance(coins), "250");
}

TEST_F(Flights, ADestroyedFlightPaysOut) {
    NewDrawer("Funds/Coins", Vector3{30, 0, 0});
    auto* emitter = NewEmitter();
    emitter->Emit(coins, BigNumber(40), Vector3{});
    Frame();
    // Destroying the view in mid-flight must credit what its coins still carry; the frame after it
    // lets the destruction finish.
    platform::Object::Destroy(emitter->gameObject());
    Frame();
    EXPECT_EQ(Balance(coins), "40");
}

TEST_F(Flights, WaitingCoversTheFlightsActiveWhenItStarts) {
    NewDrawer("Funds/Coins", Vector3{3, 0, 0});
    vantor::core::CoroutineTimer* timer = vantor::core::CoroutineTimer::Create();
    timer->Init();

    // With no flight active there is nothing to wait for, and the promise is resolved on return.
    auto none = FundsEmitter::WaitForActiveEmitters(*timer);
    EXPECT_EQ(none->CurrentState(), PromiseState::Resolved);

    auto* first = NewEmitter();
    first->Emit(coins, BigNumber(30), Vector3{});
    EXPECT_EQ(FundsEmitter::ActiveEmitters().size(), 1u);
    auto waited = FundsEmitter::WaitForActiveEmitters(*timer);
    EXPECT_EQ(waited->CurrentState(), PromiseState::Pending);
    // A flight started later, from farther away, is not waited for.
    auto* later = NewEmitter();
    // Starts 63 units from the drawer instead of 3, so it is still in the air when the first
    // flight ends.
    later->Emit(coins, BigNumber(30), Vector3{-60, 0, 0});
    int frames = 0;
    while (first->Active() && frames++ < 5000) {
        EXPECT_EQ(waited->CurrentState(), PromiseState::Pending);
        Frame();
    }
    // The promise may settle one frame after the first emitter goes inactive, so one more frame is
    // run before the check.
    Frame();
    EXPECT_EQ(waited->CurrentState(), PromiseState::Resolved);
    // Shows that the wait ended while another flight was still going on.
    EXPECT_TRUE(later->Active());
    FlyOut(later, {1.0f / 60.0f});
    EXPECT_EQ(Balance(coins), "60");
}

TEST_F(Flights, CreateEmitterViewPoolsTheViewAndFallsBackToACredit) {
    auto* factory = platform::GameObject::Create("ViewFactory")->AddComponent<vantor::core::ViewFactory>();
    // The factory is initialised before it is asked for a view.
    factory->Init();

    // No flight view: credited at once.
    FundsEmitter::CreateEmitterView(coins, BigNumber(5), Vector3{}, factory);
    EXPECT_EQ(Balance(coins), "5");

    auto flying = Source("Funds/Flying");
    ASSERT_NE(flying, nullptr);
    FundsEmitter::CreateEmitterView(flying, BigNumber(12), Vector3{}, factory);
    EXPECT_EQ(Balance(flying), "0");  // the view arrives later
    Frame();
    auto emitters = FundsEmitter::ActiveEmitters();
    ASSERT_EQ(emitters.size(), 1u);
    FundsEmitter* view = emitters[0].Get();
    // The value comes from the template's fields, which shows that the view was made from
    // Views/CoinFlight.
    EXPECT_EQ(view->maxParticlesAmount, 20);
    EXPECT_EQ(Balance(flying), "12");  // no drawer: every coin landed at once
    Frame();
    EXPECT_FALSE(view->Active());
    // The next flight reuses the pooled view.
    FundsEmitter::CreateEmitterView(flying, BigNumber(3), Vector3{}, factory);
    // No frame is run in between: a pooled view is handed out within the call, unlike the first
    // one, and its coins land at once, so 12 + 3 = 15.
    ASSERT_EQ(FundsEmitter::ActiveEmitters().size(), 1u);
    EXPECT_EQ(FundsEmitter::ActiveEmitters()[0].Get(), view);
    EXPECT_EQ(Balance(flying), "15");

    // A view that cannot be made: the amount is credited, with an error.
    auto broken = Source("Funds/Broken");
    ASSERT_NE(broken, nullptr);
    FundsEmitter::CreateEmitterView(broken, BigNumber(9), Vector3{}, factory);
    // The failed load may take a few frames to be reported, and the credit comes only after that.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Balance(broken), "9");
    EXPECT_FALSE(log.Sink().Messages(platform::LogLevel::Error).empty());
}

TEST_F(Flights, TextDrawerShowsTheBalanceAndStopsListeningWhenDestroyed) {
    auto* drawer = NewDrawer("Funds/Coins", Vector3{});
    auto* label = platform::GameObject::Create("Amount")->AddComponent<Label>();
    drawer->amountText.SetTarget(label->gameObject());
    auto* effect = drawer->gameObject()->AddComponent<qorvane::utils::ui::BounceFundsDeltaEffect>();
    effect->curve = platform::AnimationCurve::Linear(0, 1, 1, 2);
    drawer->deltaEffect.SetTarget(drawer->gameObject());
    // Added before the drawer is initialised, so the first text must come from reading the balance
    // and not from a change notification.
    coins->Add(BigNumber(1500));
    drawer->OnAppInitialized();
    // Large amounts are shortened with a comma and two decimals: 1500 reads 1,50K, and 1500 + 250
    // = 1750 reads 1,75K.
    EXPECT_EQ(label->text, "1,50K");
    coins->Add(BigNumber(250));
    EXPECT_EQ(label->text, "1,75K");
    // The change itself leaves the scale at 1; the effect starts to move it in the next frame.
    EXPECT_EQ(effect->currentScale, 1.0f);
    Frame(0.05f);
    EXPECT_LT(effect->currentScale, 1.0f);
    EXPECT_TRUE(coins->Take(BigNumber(1750)));
    EXPECT_EQ(label->text, "0");

    platform::Object::Destroy(drawer->gameObject());
    Frame();
    coins->Add(BigNumber(3));  // no call into the destroyed drawer
    EXPECT_EQ(label->text, "0");
}

TEST_F(Flights, SlotDrawerFillsSlotsAndAimsAtTheFirstEmptyOne) {
    auto* object = platform::GameObject::Create("Keys");
    auto* drawer = object->AddComponent<qorvane::utils::ui::LimitedFundsBalanceDrawer>();
    drawer->SetUp(vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Funds/Keys"));
    auto* row = platform::GameObject::Create("Bar", &object->transform())->AddComponent<qorvane::utils::ui::FundsSlotBar>();
    auto* slotObject = platform::GameObject::Create("Slot", &row->transform());
    auto* slot = slotObject->AddComponent<qorvane::utils::ui::FundsSlot>();
    // The marker is a child of the slot used as the template, so it belongs to the part that the
    // bar repeats for each slot.
    slot->filled.Reset(platform::GameObject::Create("On", &slotObject->transform()));
    row->slotTemplate.Reset(slot);
    drawer->bar.Reset(row);
    drawer->OnAppInitialized();

    auto keys = Source("Funds/Keys");
    // Returns the filled state of each slot in row order and checks on the way that the visible
    // marker agrees with it.
    auto filled = [&] {
        std::vector<bool> state;
        for (auto* s : row->GetActiveElements()) {
            EXPECT_EQ(s->filled->activeSelf(), s->IsFilled());
            state.push_back(s->IsFilled());
        }
        return state;
    };
    // A balance of 1 under a cap of 3 gives three slots with the first one filled, so the next
    // coin aims at index 1.
    EXPECT_EQ(filled(), (std::vector<bool>{true, false, false}));
    ASSERT_EQ(row->GetActiveElements().size(), 3u);
    EXPECT_EQ(drawer->EmitterTarget(), &row->GetActiveElements()[1]->transform());

    // Coins of a flight land on that slot.
    row->GetActiveElements()[1]->transform().SetPosition(Vector3{2, 1, 0});
    auto* emitter = NewEmitter();
    emitter->Emit(keys, BigNumber(1), Vector3{});
    FlyOut(emitter, {1.0f / 60.0f});
    EXPECT_EQ(Balance(keys), "2");
    EXPECT_EQ(filled(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(drawer->EmitterTarget(), &row->GetActiveElements()[2]->transform());

    keys->Add(BigNumber(5));  // capped at 3: the row is full, coins aim at the drawer
    EXPECT_EQ(filled(), (std::vector<bool>{true, true, true}));
    // With no empty slot left to aim at, the target falls back to the drawer's own transform.
    EXPECT_EQ(drawer->EmitterTarget(), &drawer->transform());
}

TEST_F(Flights, OneLandingSoundPerHalfClipLength) {
    auto sounds = std::make_shared<CountingSounds>();
    auto* emitter = NewEmitter();
    emitter->soundManager = sounds;
    // The link only names the sound; the clip itself is put in place by hand below, so the test
    // does not depend on loading it.
    emitter->reachSound = vantor::core::Link::Create<vantor::core::AudioClipLink>("Sounds/Coin");
    // A clip of one second: at most one landing sound per half second of real time.
    emitter->loadedReachSound = std::make_shared<vantor::sound::DecodedAudioClip>(
        platform::AudioClip::Create("coin", 1, 1000, std::vector<float>(1000, 0.0f)));
    for (int i = 0; i < 40; ++i) Frame();  // past the first half second

    emitter->Emit(coins, BigNumber(7), Vector3{});  // seven landings in one frame
    EXPECT_EQ(sounds->played, 1);
    EXPECT_EQ(sounds->lastVolume, 0.5f);
    Frame();
    // The frame before this ended the flight and put the view back in its pool, so it has to be
    // taken out again before the next Emit.
    emitter->TakeFromPool();
    emitter->Emit(coins, BigNumber(3), Vector3{});  // within the half second
    EXPECT_EQ(sounds->played, 1);
    for (int i = 0; i < 40; ++i) Frame();
    emitter->TakeFromPool();
    emitter->Emit(coins, BigNumber(3), Vector3{});
    EXPECT_EQ(sounds->played, 2);
    // 7 + 3 + 3 = 13: the limit holds back sounds only, and landings without a sound still credit
    // their share.
    EXPECT_EQ(Balance(coins), "13");
}

TEST_F(Flights, AnInactiveViewPaysOutAtOnce) {
    auto* emitter = NewEmitter();
    emitter->gameObject()->SetActive(false);
    emitter->Emit(coins, BigNumber(12), Vector3{});
    // Checked without running a frame, so the credit has to come from within Emit itself.
    EXPECT_EQ(Balance(coins), "12");
    EXPECT_FALSE(emitter->IsEmitting());
}

}  // namespace
