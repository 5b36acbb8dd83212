#pragma once
// The engine-component base of every view: a pooled item on a scene object, stepped every frame by
// the view factory while it is taken. It works with the UI framework's pools (IPool) and with the
// view factory's pool contract (IViewPool).
//
// Init remembers the pool and the object's parent at that moment; ReturnToPool moves the object
// back under that parent, gives the view back and deactivates it. Active follows the object when
// something else switches it. Dispose destroys the object for good (when it still exists), and a
// view destroyed in any other way tells its pool to forget it, so no pool keeps a dead item.
#include <string_view>

#include "assets/views/IView.h"
#include "assets/views/IViewPool.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/pools/IPool.h"

namespace vantor::core {

class View : public platform::Component, public IPooled, public IView {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.View";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<View>& record);
    int poolCapacity = 1;

    void Init(IPool& pool) final;
    void Init(IViewPool& pool) final;
    bool Active() const final { return isActive; }
    void SetActive(bool value) final;
    int InitialPoolCapacity() const final { return poolCapacity; }
    platform::GameObject* GetRoot() final { return gameObject(); }
    void DetachFromPool() final;
    void Dispose() final;

    void TakeFromPool() override;
    void ReturnToPool() override;
    void Process(float /*deltaTime*/) override {}

    void OnEnable() override;
    void OnDisable() override;
    // Subclasses that override it call this base.
    void OnDestroy() override;

    platform::Transform* parent() const { return parentRef.Get(); }

protected:
    // Runs once when the pool has made the view.
    virtual void OnInit() {}
    // Runs right before Dispose destroys the object.
    virtual void OnBeforeDestroy() {}

    bool isActive = false;
    PoolRef pool;
    IViewPool* viewPool = nullptr;
    platform::Ref<platform::Transform> parentRef;

private:
    void ForgetPool();
};

}  // namespace vantor::core
