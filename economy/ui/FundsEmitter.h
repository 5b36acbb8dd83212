#pragma once
// The coin flight: a pooled view with a particle system that launches up to `maxParticlesAmount`
// coins from a world position, steers them to the first active balance drawer of the currency and
// credits the currency piece by piece as they land. CreateEmitterView is the one entry point.
//
// One flight runs on an emitter at a time; the view returns to its pool once the whole amount has
// landed. Nothing of the amount is lost: a flight still running when the save storage is about to
// write, or when its view is destroyed, credits what has not landed yet and ends. A currency
// without a flight view, or whose view cannot be made, is credited at once, and so is a flight on
// an emitter that launches no coins (`maxParticlesAmount` 0 or less). A coin launched without
// speed that can gain none (speeds 0 or less) counts as landed at once; its share lands with the
// last coin.
//
// ActiveEmitters and WaitForActiveEmitters let the end of a level wait for the flights that are in
// the air when it starts (flights started later are not waited for).
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "assets/links/AudioClipLink.h"
#include "assets/links/EngineAssets.h"
#include "assets/values/BigNumber.h"
#include "economy/core/IFundsSource.h"
#include "kernel/promises/IPromise.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Vector.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Routine.h"
#include "ui/pools/View.h"

namespace vantor::core {
class ISaveStorage;
class ITimer;
class IViewFactory;
}  // namespace vantor::core
namespace vantor::sound {
class ISoundManager;
}

namespace qorvane::utils::ui {

class FundsEmitter : public vantor::core::View {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.FundsEmitter";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<FundsEmitter>& record);

    using BigNumber = vantor::core::BigNumber;
    using FundsSourcePtr = std::shared_ptr<qorvane::core::IFundsSource>;

    // One coin.
    struct Data {
        float delay = 0;     // steering delay left, seconds
        float maxDelay = 0;  // the coin's whole delay
        float speed = 0;
        platform::Vector3 velocity;
        platform::Vector3 startVelocity;
        bool reached = false;
    };

    // The running flight.
    struct Emission {
        BigNumber startAmount;  // the balance when the flight began
        BigNumber addedAmount;  // still to land
        platform::RoutineHandle routine;
        FundsSourcePtr source;
    };

    platform::AnimationCurve easing = platform::AnimationCurve::Linear(0, 0, 1, 1);
    float minDelay = 0.1f;
    float maxDelay = 1.0f;
    float minSpeed = 1.0f;
    float maxSpeed = 5.0f;
    float damping = 2.0f;
    bool freezeXAxis = false;
    bool freezeYAxis = false;
    bool freezeZAxis = false;
    // Kept for the editor: the engine's particles here carry no rotation.
    float rotationSpeed = 0.0f;
    // The coins; when unset, the first particle system on the view or below it.
    platform::Ref<platform::ParticleSystem> particles;
    int maxParticlesAmount = 100;
    std::shared_ptr<vantor::core::AudioClipLink> reachSound;

    std::vector<platform::Particle> particlesBuffer;
    std::vector<Data> dataBuffer;
    float lastReachSoundTime = 0;
    std::shared_ptr<vantor::core::AudioClip> loadedReachSound;
    std::shared_ptr<vantor::sound::ISoundManager> soundManager;

    // Starts a flight of `amount` of the currency from a world position, through the App's view
    // factory. Callers do not wait for it.
    static void CreateEmitterView(const FundsSourcePtr& source, const BigNumber& amount, platform::Vector3 position);
    // The same through the given factory (null: the amount is credited at once, with an error).
    static void CreateEmitterView(const FundsSourcePtr& source, const BigNumber& amount, platform::Vector3 position,
                                  vantor::core::IViewFactory* factory);

    // Starts one flight on this emitter; a flight already running here is completed first.
    void Emit(const FundsSourcePtr& source, const BigNumber& amount, platform::Vector3 position);
    // Moves every buffered coin far away and applies the whole buffer.
    void FinishEmissions();
    // Credits what the running flight has not landed yet, ends it and returns the view to its pool.
    void CompleteEmission();
    bool IsEmitting() const { return emission.has_value(); }
    const std::optional<Emission>& CurrentEmission() const { return emission; }
    // How many coins the running flight launched.
    int CoinCount() const { return coinCount; }

    // The world point a flight starts from or aims at for a transform: its position for an object
    // of the 3D scene; for an element of a UI canvas, the point of the world under its pivot on
    // screen, at its root canvas's plane distance in front of the canvas's camera (the main camera
    // when the canvas has none), as a camera canvas would place it. A UI element with no camera to
    // see it through keeps its position.
    static platform::Vector3 FlightPoint(const platform::Transform& point);

    // Every active flight view of the loaded scenes.
    static std::vector<platform::Ref<FundsEmitter>> ActiveEmitters();
    // Resolves once none of the views active now is active any more (at once when there are none).
    static vantor::core::IPromisePtr<> WaitForActiveEmitters(vantor::core::ITimer& timer);

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnInit() override;

private:
    platform::Routine Flight(platform::Vector3 position, int flight);
    platform::Vector3 TargetPoint(platform::Vector3 fallback);
    void FindTarget();
    void Credit(const mpz_class& value);
    void PlayReachSound();
    void StopListeningToSave();
    void EndFlight();

    std::optional<Emission> emission;
    int coinCount = 0;
    int flightId = 0;
    platform::Ref<platform::Component> target;
    vantor::core::ISaveStorage* storage = nullptr;
    platform::SubscriptionToken beforeSave = 0;
};

}  // namespace qorvane::utils::ui
