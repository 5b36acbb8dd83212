/*
 * Carries an amount of currency to its balance as flying coins. CreateEmitterView obtains a view
 * and calls Emit, which records the amount in `emission`, picks a target drawer, subscribes to the
 * save event and starts the Flight routine. Flight steers the coins frame by frame, and Credit
 * moves value from `emission` to the currency as they land. `emission` is the shared state: it has
 * a value exactly while a flight is running. A flight can be completed from outside while its
 * routine waits, so Flight checks `emission` and `flightId` again before it goes on.
 */
#include "economy/ui/FundsEmitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/save/ISaveStorage.h"
#include "assets/sound/DecodedAudioClip.h"
#include "assets/sound/ISoundManager.h"
#include "assets/values/BigNumberCodec.h"
#include "assets/views/IViewFactory.h"
#include "economy/core/ScriptableController.h"
#include "economy/inventory/InventoryItem.h"
#include "economy/ui/IFundsBalanceDrawer.h"
#include "kernel/promises/Promise.h"
#include "kernel/app/App.h"
#include "kernel/timer/ITimer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::utils::ui {

using platform::Vector3;
using vantor::core::BigNumber;

namespace {

// Parked coins sit far outside every view.
constexpr Vector3 kParked{-100000.0f, 0, 0};
constexpr Vector3 kFinished{-10000000.0f, 0, 0};
// A squared distance, so coins land within 0.1 units of the goal and no square root is needed.
constexpr float kLandingDistanceSqr = 0.01f;

void CreditAtOnce(const FundsEmitter::FundsSourcePtr& source, const BigNumber& amount) {
    if (source) source->Add(amount);
}

// A uniform point on the unit sphere.
Vector3 OnUnitSphere(platform::Random& random) {
    // Bands of equal height cover equal areas of a sphere, so a uniform z with a uniform angle
    // does not crowd the poles. For z = 0.6 the ring radius is 0.8.
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, 2.0f * platform::Mathf::PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace

void FundsEmitter::CreateEmitterView(const FundsSourcePtr& source, const BigNumber& amount, Vector3 position) {
    vantor::core::App* app = vantor::core::App::Core();
    CreateEmitterView(source, amount, position, app ? app->Views<vantor::core::IViewFactory>() : nullptr);
}

void FundsEmitter::CreateEmitterView(const FundsSourcePtr& source, const BigNumber& amount, Vector3 position,
                                     vantor::core::IViewFactory* factory) {
    if (!source) return;
    std::shared_ptr<vantor::core::ViewLink> link = source->EmitterView();
    // From here on each outcome hands the amount over once: CreditAtOnce when there is no link,
    // factory or usable view, otherwise Emit.
    if (!link || !link->HasValue()) {
        CreditAtOnce(source, amount);
        return;
    }
    if (!factory) {
        platform::Log::Error("Cannot create the coin flight " + link->ToString() + ": no view factory");
        CreditAtOnce(source, amount);
        return;
    }
    // The callbacks may run after this call has returned, so they capture copies; the shared
    // pointer keeps the currency alive until then.
    const std::string name = link->ToString();
    factory->CreateAsync<FundsEmitter>(
        link,
        [source, amount, position, name](FundsEmitter* emitter) {
            if (!emitter) {
                platform::Log::Error("The coin flight view " + name + " is no FundsEmitter");
                CreditAtOnce(source, amount);
                return;
            }
            emitter->Emit(source, amount, position);
        },
        [source, amount, name](const std::exception_ptr& error) {
            platform::Log::Error("Cannot create the coin flight " + name + ": " + platform::Describe(error));
            CreditAtOnce(source, amount);
        });
}

void FundsEmitter::Awake() {
    if (!particles) particles.Reset(gameObject()->GetComponentInChildren<platform::ParticleSystem>(true));
    // Clamped before the cast, because a negative maximum would wrap to a huge size. Flight
    // enlarges the buffers if the maximum is raised later.
    const size_t size = size_t(std::max(0, maxParticlesAmount));
    particlesBuffer.assign(size, platform::Particle{});
    dataBuffer.assign(size, Data{});
    if (reachSound && reachSound->HasValue()) {
        platform::Ref<FundsEmitter> self(this);
        // The clip may arrive after the view is gone, hence the Ref. Until it arrives,
        // PlayReachSound stays silent.
        reachSound->Load([self](const std::shared_ptr<vantor::core::AudioClip>& clip) {
            if (FundsEmitter* emitter = self.Get()) emitter->loadedReachSound = clip;
        });
    }
}

void FundsEmitter::OnInit() {
    if (vantor::core::App* app = vantor::core::App::Core()) soundManager = app->GetModule<vantor::sound::ISoundManager>();
}

void FundsEmitter::OnDestroy() {
    // A flight cut short by the end of its view still pays out.
    if (emission) {
        // EndFlight is not used here, because it would hand a view that is being destroyed back to
        // its pool.
        Credit(mpz_class(emission->addedAmount.Value()));
        StopListeningToSave();
        emission.reset();
    }
    View::OnDestroy();
}

void FundsEmitter::Emit(const FundsSourcePtr& source, const BigNumber& amount, Vector3 position) {
    if (emission) CompleteEmission();
    if (!source) return;
    Emission next;
    next.startAmount = BigNumber(source->Amount().Value().Value());
    next.addedAmount = BigNumber(amount.Value());
    next.source = source;
    emission = std::move(next);
    // Needs `emission` to be set already: the search compares each drawer's currency with the one
    // stored there.
    FindTarget();

    storage = vantor::core::CurrentSaveStorage();
    if (storage) {
        platform::Ref<FundsEmitter> self(this);
        beforeSave = storage->AddOnBeforeSave([self] {
            if (FundsEmitter* emitter = self.Get())
                if (emitter->emission) emitter->CompleteEmission();
        });
    }
    // An emitter that launches no coins has nothing to carry the amount: it is credited at once.
    if (maxParticlesAmount <= 0) {
        CompleteEmission();
        return;
    }
    // The new flight number makes an older routine stop if it ever resumes. Flight can finish
    // before its first wait, as with an amount of 0, so `emission` is checked before the handle is
    // stored in it.
    platform::RoutineHandle handle = platform::StartRoutine(*this, Flight(position, ++flightId));
    if (!emission) return;
    emission->routine = handle;
    // A view that cannot run the flight (an inactive object) pays out at once.
    if (!handle.IsRunning()) CompleteEmission();
}

void FundsEmitter::FindTarget() {
    target.Reset();
    platform::World* world = platform::World::Current();
    if (!world || !emission) return;
    for (IFundsBalanceDrawer* drawer : world->FindObjectsOfType<IFundsBalanceDrawer>()) {
        if (drawer->FundsSource() != emission->source) continue;
        // Kept as a component Ref, so a drawer destroyed in mid-flight reads as null and
        // TargetPoint falls back.
        target.Reset(dynamic_cast<platform::Component*>(drawer));
        return;
    }
}

Vector3 FundsEmitter::TargetPoint(Vector3 fallback) {
    if (auto* drawer = dynamic_cast<IFundsBalanceDrawer*>(target.Get()))
        if (platform::Transform* point = drawer->EmitterTarget()) return FlightPoint(*point);
    // Without a drawer the goal is the launch position itself, so the coins are within landing
    // distance on the first pass and the amount is credited there.
    return fallback;
}

Vector3 FundsEmitter::FlightPoint(const platform::Transform& point) {
    const auto* rect = dynamic_cast<const platform::ui::RectTransform*>(&point);
    platform::ui::Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    if (!canvas) return point.position();
    auto* camera = dynamic_cast<platform::Camera*>(canvas->worldCamera());
    if (!camera) camera = platform::Camera::main();
    if (!camera) return point.position();
    const platform::Vector2 screen = rect->screenPosition();
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, canvas->planeDistance()));
    // A goal that is not a number would make every landing test false, and the coins would never
    // arrive.
    const bool finite = std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z);
    return finite ? world : point.position();
}

void FundsEmitter::Credit(const mpz_class& value) {
    // Zero and negative values change neither side, so callers can pass whatever is left without
    // checking it.
    if (!emission || sgn(value) <= 0) return;
    // Debits the flight before crediting the currency, so code set off by Add sees only the true
    // remainder: with 100 left and a share of 34, 66 is recorded before 34 is added. `value` must
    // therefore not refer to addedAmount itself, which is why callers pass a copy.
    emission->addedAmount = BigNumber(mpz_class(emission->addedAmount.Value() - value));
    emission->source->Add(BigNumber(value));
}

void FundsEmitter::PlayReachSound() {
    if (!loadedReachSound || !soundManager || !reachSound) return;
    auto clip = vantor::sound::ClipOf(loadedReachSound);
    const float length = clip ? clip->length() : 0.0f;
    const float now = platform::Time::unscaledTime();
    // Limits the sound to one start per half clip length: a 0.4 s clip plays again only after more
    // than 0.2 s. Coins landing in the same frame share one sound, even when the length is unknown
    // and taken as 0.
    if (now - lastReachSoundTime > length * 0.5f) {
        lastReachSoundTime = now;
        soundManager->PlayOnce(*reachSound, vantor::sound::SoundType::SFX, 0.5f);
    }
}

void FundsEmitter::FinishEmissions() {
    // Credits nothing and leaves `emission` in place. Flight works on the same buffer, so coins of
    // a running flight that have not landed would go on from here.
    for (auto& particle : particlesBuffer) particle.position = kFinished;
    if (auto* system = particles.Get()) system->SetParticles(particlesBuffer, int(particlesBuffer.size()));
}

void FundsEmitter::StopListeningToSave() {
    // Only the storage that is still current can be told; a replaced one is gone with its handlers.
    if (storage && beforeSave && storage == vantor::core::CurrentSaveStorage()) storage->RemoveOnBeforeSave(beforeSave);
    storage = nullptr;
    beforeSave = 0;
}

// Drops any remainder without crediting it, so callers must have paid it out first. `emission` is
// cleared before the view goes back to its pool, where it has to arrive idle.
void FundsEmitter::EndFlight() {
    StopListeningToSave();
    emission.reset();
    coinCount = 0;
    target.Reset();
    if (auto* system = particles.Get()) system->Clear(true);
    ReturnToPool();
}

void FundsEmitter::CompleteEmission() {
    if (!emission) return;
    // Copied out because both are needed after Credit, whose Add may set off listeners that change
    // this emitter.
    FundsSourcePtr source = emission->source;
    platform::RoutineHandle routine = emission->routine;
    Credit(mpz_class(emission->addedAmount.Value()));
    // The record may have been copied already in this save; copy the new balance into it.
    if (auto* item = dynamic_cast<qorvane::core::shareddata::inventory::InventoryItem*>(source.get())) item->OnSave();
    // Stopped before EndFlight gives the view back, so the routine cannot wake on a pooled or
    // reused view.
    platform::StopRoutine(routine);
    EndFlight();
}

platform::Routine FundsEmitter::Flight(Vector3 position, int flight) {
    // Launch.
    const mpz_class amount = emission->addedAmount.Value();
    // Emit sends a flight without coins to CompleteEmission; no share is divided by zero here.
    const int n = std::max(1, maxParticlesAmount);
    mpz_class share = 1;
    int count = 0;
    // Shares are rounded up so that the coins together cover the amount. For 250 and 100 coins the
    // share is 3: 83 coins carry 249, the 84th carries the last 1, and the flight ends with the
    // others still in the air. An amount of 100 or less gets one coin per unit, and the cast to
    // int fits because the amount is at most n.
    if (amount > n) {
        count = n;
        share = amount / n;
        if (share * n < amount) share += 1;
    } else if (sgn(amount) > 0) {
        count = int(amount.get_si());
    }
    platform::ParticleSystem* system = particles.Get();
    coinCount = 0;
    if (count > 0 && system) {
        if (particlesBuffer.size() < size_t(count)) particlesBuffer.resize(size_t(count));
        system->Clear(true);
        system->Emit(count);
        // The system may hold fewer coins than requested. The shares of the missing ones are
        // credited once every launched coin has landed.
        coinCount = std::min(count, system->GetParticles(particlesBuffer));
        if (dataBuffer.size() < particlesBuffer.size()) dataBuffer.resize(particlesBuffer.size());
        platform::Random& random = platform::EngineRandom();
        for (int i = 0; i < coinCount; ++i) {
            Data& coin = dataBuffer[size_t(i)];
            coin.delay = coin.maxDelay = random.Range(minDelay, maxDelay);
            coin.speed = random.Range(minSpeed, maxSpeed);
            Vector3 direction = OnUnitSphere(random);
            if (freezeXAxis) direction.x = 0;
            if (freezeYAxis) direction.y = 0;
            if (freezeZAxis) direction.z = 0;
            coin.velocity = coin.startVelocity = direction;
            // A coin without speed and none to gain would never arrive: it counts as landed at the
            // start, and what it carries lands with the last coin.
            coin.reached = !(coin.speed > 0) && !(maxSpeed > 0);
            platform::Particle& particle = particlesBuffer[size_t(i)];
            particle.position = position;
            // Flight moves the coins itself; a particle velocity would let the system move them a
            // second time.
            particle.velocity = Vector3{};
            // Coins live until they land.
            particle.startLifetime = particle.remainingLifetime = std::numeric_limits<float>::max();
        }
    }

    // This flight is over once it was completed from outside (a save) or another one took its place.
    auto running = [this, flight] { return emission.has_value() && flightId == flight; };
    while (true) {
        if (!running()) co_return;
        // Usually true one frame after the last credit. An amount of 0 ends here on the first
        // pass, before any wait.
        if (sgn(emission->addedAmount.Value()) <= 0) {
            EndFlight();
            co_return;
        }
        const float dt = platform::Time::deltaTime();
        const Vector3 goal = TargetPoint(position);
        bool allReached = true;
        for (int i = 0; i < coinCount; ++i) {
            Data& coin = dataBuffer[size_t(i)];
            platform::Particle& particle = particlesBuffer[size_t(i)];
            if (coin.reached) {
                // Landed coins stay in the buffer, out of sight, so that its indices keep matching
                // dataBuffer.
                particle.position = kParked;
                continue;
            }
            if ((particle.position - goal).SqrMagnitude() < kLandingDistanceSqr) {
                const mpz_class& left = emission->addedAmount.Value();
                // The last paying coin takes only what is left, so rounding the share up never
                // credits too much.
                Credit(mpz_class(share < left ? share : left));
                coin.speed = 0;
                coin.reached = true;
                PlayReachSound();
                // Crediting can set off code that completes this flight, and then `emission` must
                // not be read again.
                if (!running()) co_return;
                continue;
            }
            allReached = false;
            Vector3 step = coin.velocity * (dt * coin.speed);
            const Vector3 toGoal = goal - particle.position;
            // A step longer than the remaining distance would overshoot and circle the goal, so
            // the coin goes half way instead: from 0.3 away to 0.15, then 0.075, which counts as
            // landed.
            if (step.SqrMagnitude() > toGoal.SqrMagnitude()) step = toGoal / 2.0f;
            particle.position += step;
            if (coin.delay > 0) {
                coin.delay -= dt;
                if (coin.speed > 0) {
                    // Slower coins are braked harder: with damping 2 and a 0.02 s frame, speed 2
                    // loses 0.02 and speed 1 loses 0.04. The test that follows keeps the speed
                    // above zero.
                    const float slow = dt * damping / coin.speed;
                    if (coin.speed > slow) coin.speed -= slow;
                }
            }
            // A coin without a delay heads straight for the goal.
            const float t = coin.maxDelay > 0 ? 1.0f - coin.delay / coin.maxDelay : 1.0f;
            // Turns from the launch direction to the goal as the delay runs out: with 0.25 s of 1
            // s left, t is 0.75, and linear easing weights the goal by three quarters.
            coin.velocity = Vector3::Lerp(coin.startVelocity.Normalized(), (goal - particle.position).Normalized(),
                                          easing.Evaluate(t));
            // maxSpeed bounds the launch speed, not the flight: at maxSpeed 5 and a 0.02 s frame,
            // speed 2 gains 0.1 and speed 10 gains 0.2, until the speed reaches 15. This also gets
            // a coin launched at speed 0 moving.
            if (coin.speed < 3.0f * maxSpeed) coin.speed += dt * std::max(coin.speed, maxSpeed);
            particle.velocity = Vector3{};
        }
        // Whatever no coin carries (every coin landed, or none could be launched) lands now.
        if (!running()) co_return;
        if (allReached) Credit(mpz_class(emission->addedAmount.Value()));
        if (!running()) co_return;
        if (system && coinCount > 0) system->SetParticles(particlesBuffer, coinCount);
        co_await platform::NextFrame{};
    }
}

std::vector<platform::Ref<FundsEmitter>> FundsEmitter::ActiveEmitters() {
    std::vector<platform::Ref<FundsEmitter>> found;
    if (platform::World* world = platform::World::Current())
        for (FundsEmitter* emitter : world->FindObjectsOfType<FundsEmitter>())
            if (emitter->Active()) found.emplace_back(emitter);
    return found;
}

vantor::core::IPromisePtr<> FundsEmitter::WaitForActiveEmitters(vantor::core::ITimer& timer) {
    auto waited = ActiveEmitters();
    if (waited.empty()) return vantor::core::Promise<>::Resolved();
    // The list is captured by value because the check runs after this call returns. A destroyed
    // view reads as null and counts as finished.
    return timer.WaitUntil([waited] {
        for (const auto& emitter : waited)
            if (FundsEmitter* view = emitter.Get(); view && view->Active()) return false;
        return true;
    });
}

void FundsEmitter::Describe(platform::json::RecordBuilder<FundsEmitter>& record) {
    // Lists settings and asset references only; the buffers and the loaded sound are set up again
    // by Awake.
    record.Base<platform::Component>()
        .Field("easing", &FundsEmitter::easing)
        .Field("minDelay", &FundsEmitter::minDelay)
        .Field("maxDelay", &FundsEmitter::maxDelay)
        .Field("minSpeed", &FundsEmitter::minSpeed)
        .Field("maxSpeed", &FundsEmitter::maxSpeed)
        .Field("damping", &FundsEmitter::damping)
        .Field("freezeXAxis", &FundsEmitter::freezeXAxis)
        .Field("freezeYAxis", &FundsEmitter::freezeYAxis)
        .Field("freezeZAxis", &FundsEmitter::freezeZAxis)
        .Field("rotationSpeed", &FundsEmitter::rotationSpeed)
        .Field("particles", &FundsEmitter::particles)
        .Field("maxParticlesAmount", &FundsEmitter::maxParticlesAmount)
        .Field("reachSound", &FundsEmitter::reachSound);
}

}  // namespace qorvane::utils::ui
