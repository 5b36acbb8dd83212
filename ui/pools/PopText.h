#pragma once
// A pooled floating text: Show places it, and each Process step raises it along flyUpCurve, tints
// it from the gradient and scales it by scaleCurve, over `duration` seconds. The step in which its
// time passes `duration` is still drawn (t above 1); after that it keeps its last look until its
// owner returns it.
#include <string>
#include <string_view>

#include "assets/views/IView.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Gradient.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "ui/adapters/GenericText.h"
#include "ui/pools/IPool.h"

namespace vantor::core {

class IViewFactory;

class PopText : public platform::Component, public IPooled, public IView {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.PopText";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<PopText>& record);

    GenericText text;
    platform::Gradient gradient;
    platform::AnimationCurve flyUpCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    platform::AnimationCurve scaleCurve = platform::AnimationCurve::Linear(0, 1, 1, 1);
    float duration = 1;
    float speed = 1;

    void Show(const std::string& txt, platform::Vector3 point, platform::Quaternion rotation);
    void SetUp(IViewFactory* /*viewFactory*/) {}

    void Init(IPool& p) override { pool = PoolRef(p); }
    void Init(IViewPool& p) override { viewPool = &p; }
    void TakeFromPool() override {}
    void ReturnToPool() override;
    int InitialPoolCapacity() const override { return 100; }
    bool Active() const override { return active; }
    void SetActive(bool value) override { active = value; }
    void Dispose() override;
    void Process(float delta) override;
    platform::GameObject* GetRoot() override { return gameObject(); }

    // The time summed since the last Show (1 before the first).
    float Time() const { return time; }

private:
    void Apply(float t);

    bool active = false;
    PoolRef pool;
    IViewPool* viewPool = nullptr;
    float startYPos = 0;
    float time = 1;
    platform::Vector3 pos;
};

}  // namespace vantor::core
