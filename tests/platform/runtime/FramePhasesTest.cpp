#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

using Journal = std::vector<std::string>;

// Uses the phases it is given; notes every per-frame call.
class Phased : public Component {
public:
    Phased(Journal& journal, std::string id, FramePhase used) : journal_(journal), id_(std::move(id)), used_(used) {}
    FramePhase FramePhasesUsed() const override { return used_; }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("Fixed"); }
    void Update() override {
        Note("Update");
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void LateUpdate() override { Note("Late"); }
    void OnApplicationPause(bool) override { Note("Pause"); }
    std::function<void()> onUpdate;

private:
    void Note(const char* what) { journal_.push_back(id_ + "." + what); }
    Journal& journal_;
    std::string id_;
    FramePhase used_;
};

Phased* Add(Journal& j, const char* id, FramePhase used) {
    return GameObject::Create(id)->AddComponent<Phased>(j, id, used);
}

}  // namespace

TEST(FramePhases, EachPhaseWalksOnlyItsComponentsInTheOrderTheyCame) {
    Journal j;
    Runtime runtime;
    runtime.time().SetFixedDeltaTime(0.02f);
    Add(j, "A", FramePhase::All);
    Add(j, "B", FramePhase::Update);
    Add(j, "C", FramePhase::None);
    Add(j, "D", FramePhase::LateUpdate);
    Add(j, "E", FramePhase::Update | FramePhase::LateUpdate);
    Add(j, "F", FramePhase::FixedUpdate);
    World& world = runtime.world();
    EXPECT_EQ(world.frameComponentCount(), 6u);
    EXPECT_EQ(world.phaseComponentCount(FramePhase::FixedUpdate), 2u);
    EXPECT_EQ(world.phaseComponentCount(FramePhase::Update), 3u);
    EXPECT_EQ(world.phaseComponentCount(FramePhase::LateUpdate), 3u);

    runtime.Step(0.01f);  // no fixed step yet; every component starts, C included
    EXPECT_EQ(j, (Journal{"A.Start", "B.Start", "C.Start", "D.Start", "E.Start", "F.Start", "A.Update", "B.Update",
                          "E.Update", "A.Late", "D.Late", "E.Late"}));
    j.clear();
    runtime.Step(0.01f);  // one fixed step
    EXPECT_EQ(j, (Journal{"A.Fixed", "F.Fixed", "A.Update", "B.Update", "E.Update", "A.Late", "D.Late", "E.Late"}));
    j.clear();
    // The application events still reach every frame component.
    runtime.SetPaused(true);
    EXPECT_EQ(j, (Journal{"A.Pause", "B.Pause", "C.Pause", "D.Pause", "E.Pause", "F.Pause"}));
}

TEST(FramePhases, ChangesDuringAWalkKeepTheListsRight) {
    Journal j;
    Runtime runtime;
    runtime.time().SetFixedDeltaTime(1.0f);  // no fixed steps
    Phased* a = Add(j, "A", FramePhase::Update);
    Phased* b = Add(j, "B", FramePhase::Update | FramePhase::LateUpdate);
    Phased* c = Add(j, "C", FramePhase::Update | FramePhase::LateUpdate);
    Phased* d = Add(j, "D", FramePhase::LateUpdate);
    runtime.Step(0.01f);
    j.clear();

    // From A's Update: C goes at once, D is disabled, E comes (it starts and runs from the next frame).
    a->onUpdate = [&] {
        Object::DestroyImmediate(c->gameObject());
        d->SetEnabled(false);
        Add(j, "E", FramePhase::Update);
    };
    runtime.Step(0.01f);
    EXPECT_EQ(j, (Journal{"A.Update", "B.Update", "B.Late"}));
    j.clear();
    runtime.Step(0.01f);
    EXPECT_EQ(j, (Journal{"E.Start", "A.Update", "B.Update", "E.Update", "B.Late"}));
    j.clear();

    // After the lists were compacted a later removal and a re-enable find their places.
    Object::Destroy(b->gameObject());
    d->SetEnabled(true);
    runtime.Step(0.01f);  // B goes at the end of this frame
    j.clear();
    runtime.Step(0.01f);
    EXPECT_EQ(j, (Journal{"A.Update", "E.Update", "D.Late"}));
    EXPECT_EQ(runtime.world().phaseComponentCount(FramePhase::Update), 2u);
    EXPECT_EQ(runtime.world().phaseComponentCount(FramePhase::LateUpdate), 1u);
}
