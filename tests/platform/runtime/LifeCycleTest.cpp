/*
 * Drives a Runtime by hand, one Step at a time, and checks the exact order in which it calls
 * component hooks. The Recorder components of a test append "id.Hook" strings to one shared
 * Journal, and Take returns and empties it between steps. The scenarios cover activation,
 * disabling, destruction, application events and exceptions thrown out of hooks. Recorders hold
 * the journal by reference and still write to it while the Runtime is torn down, so each Journal
 * is declared before its Runtime and outlives it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"

using namespace platform;

namespace {

using Journal = std::vector<std::string>;

// FixedUpdate has no override here, so fixed steps leave no entry and the expected journals say
// nothing about them.
class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // Runs after the note, so an Update whose callback throws is still journalled. The
        // callback stays set and runs again each frame until the test clears it.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    std::function<void()> onUpdate;

private:
    void Note(const char* what) { journal_.push_back(id_ + "." + what); }
    Journal& journal_;
    std::string id_;
};

// The journal is taken and cleared, so each step of a scenario checks only its own calls.
Journal Take(Journal& j) { return std::exchange(j, {}); }

}  // namespace

TEST(LifeCycle, OrderForATreeWithLateActivationAndDestructionDuringAFrame) {
    Journal j;
    Ref<GameObject> bRef;
    {
        // The inner block ends the Runtime's life before the last check, so the hooks called by
        // its teardown are in the journal by then.
        Runtime runtime;
        runtime.Boot();
        GameObject* a = GameObject::Create("A");
        auto* ra = a->AddComponent<Recorder>(j, "A");
        GameObject* b = GameObject::Create("B", &a->transform());
        // On an active object AddComponent calls Awake and OnEnable before it returns; Start waits
        // for the next Step.
        b->AddComponent<Recorder>(j, "B");
        GameObject* c = GameObject::Create("C", &a->transform());
        // C is switched off before its Recorder is added, which is why no C entry appears until
        // the object is activated.
        c->SetActive(false);
        c->AddComponent<Recorder>(j, "C");
        bRef = b;
        EXPECT_EQ(Take(j), (Journal{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));

        runtime.Step(1 / 60.0f);
        // Each phase finishes for the whole tree before the next begins: both Starts, then both
        // Updates, then both LateUpdates.
        EXPECT_EQ(Take(j), (Journal{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));

        // Activation wakes and enables C inside this call, without a Step.
        c->SetActive(true);
        EXPECT_EQ(Take(j), (Journal{"C.Awake", "C.OnEnable"}));
        runtime.Step(1 / 60.0f);
        // C.Start comes ahead of A.Update, so a component activated between frames takes full part
        // in the next one.
        EXPECT_EQ(Take(j), (Journal{"C.Start", "A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate",
                                    "C.LateUpdate"}));

        // A destroys B during its Update: B still runs this frame and dies at the end of it.
        bool aliveDuringFrame = false, pendingDuringFrame = false;
        ra->onUpdate = [&] {
            // Destroy only marks B here: the Ref still converts to true while destroyPending is
            // already set.
            Object::Destroy(bRef.Get());
            aliveDuringFrame = static_cast<bool>(bRef);
            pendingDuringFrame = bRef->destroyPending();
        };
        runtime.Step(1 / 60.0f);
        // The callback dereferences bRef, which reads as null once B is gone, so it must not run
        // in a later frame.
        ra->onUpdate = nullptr;
        EXPECT_TRUE(aliveDuringFrame);
        EXPECT_TRUE(pendingDuringFrame);
        EXPECT_EQ(Take(j), (Journal{"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate",
                                    "B.OnDisable", "B.OnDestroy"}));
        // Nobody reset bRef; it reads as null because its object was destroyed, whichever way it
        // is asked.
        EXPECT_FALSE(bRef);
        EXPECT_EQ(bRef.Get(), nullptr);
        EXPECT_TRUE(bRef == nullptr);
        // A had the children B and C; the inactive C still counts.
        EXPECT_EQ(a->transform().childCount(), 1);

        c->SetActive(false);
        EXPECT_EQ(Take(j), (Journal{"C.OnDisable"}));
        runtime.Step(1 / 60.0f);
        EXPECT_EQ(Take(j), (Journal{"A.Update", "A.LateUpdate"}));
    }
    // Teardown destroys what is left; C never re-enabled, so only its OnDestroy runs.
    EXPECT_EQ(Take(j), (Journal{"A.OnDisable", "A.OnDestroy", "C.OnDestroy"}));
}

TEST(LifeCycle, ComponentOnInactiveObjectWakesAtFirstActivationOnly) {
    Journal j;
    Runtime runtime;
    GameObject* root = GameObject::Create("root");
    root->SetActive(false);
    // The child itself is never switched off; it is inactive only through its parent, so
    // activating the root is enough to wake it.
    GameObject* child = GameObject::Create("child", &root->transform());
    auto* rec = child->AddComponent<Recorder>(j, "X");
    rec->SetEnabled(false);
    runtime.Step(0.1f);
    EXPECT_TRUE(j.empty());
    root->SetActive(true);
    EXPECT_EQ(Take(j), (Journal{"X.Awake"}));  // disabled: woken, not enabled
    runtime.Step(0.1f);
    EXPECT_TRUE(j.empty());  // no Start while disabled
    rec->SetEnabled(true);
    runtime.Step(0.1f);
    EXPECT_EQ(Take(j), (Journal{"X.OnEnable", "X.Start", "X.Update", "X.LateUpdate"}));
    // The second activation brings OnEnable again but no second Awake.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(Take(j), (Journal{"X.OnDisable", "X.OnEnable"}));
}

TEST(LifeCycle, ExceptionInOneUpdateIsLoggedAndTheOthersRun) {
    ScopedLogCapture log;
    Journal j;
    Runtime runtime;
    auto* bad = GameObject::Create("bad")->AddComponent<Recorder>(j, "Bad");
    GameObject::Create("good")->AddComponent<Recorder>(j, "Good");
    // The throw ends only this one call: Bad still gets its LateUpdate in the same frame and its
    // Update in the next.
    bad->onUpdate = [] { throw InvalidOperationException("broken update"); };
    runtime.Step(0.1f);
    runtime.Step(0.1f);
    EXPECT_EQ(Take(j), (Journal{"Bad.Awake", "Bad.OnEnable", "Good.Awake", "Good.OnEnable", "Bad.Start", "Good.Start",
                                "Bad.Update", "Good.Update", "Bad.LateUpdate", "Good.LateUpdate", "Bad.Update",
                                "Good.Update", "Bad.LateUpdate", "Good.LateUpdate"}));
    // Two steps with one throw each give two entries.
    EXPECT_EQ(log->Count(LogLevel::Exception), 2u);
    EXPECT_TRUE(log->Contains(LogLevel::Exception, "broken update"));
}

TEST(LifeCycle, ApplicationEventsReachActiveComponentsAndSubscribers) {
    Journal j;
    Runtime runtime;
    GameObject::Create("on")->AddComponent<Recorder>(j, "On");
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Recorder>(j, "Off");
    off->SetActive(false);
    // Drops the Awake, OnEnable and OnDisable entries of the setup, so that only the effects of
    // Close remain.
    Take(j);
    std::vector<std::string> events;
    runtime.application().onFocus.Subscribe([&](bool f) { events.push_back(f ? "focus" : "blur"); });
    runtime.application().onPause.Subscribe([&](bool p) { events.push_back(p ? "pause" : "resume"); });
    runtime.application().onQuit.Subscribe([&] { events.push_back("quit"); });
    // Close reports loss of focus, then pause, then quit. Components and subscribers write to
    // separate lists, so their order relative to each other is not checked.
    runtime.Close();
    runtime.Close();  // delivered once
    EXPECT_EQ(Take(j), (Journal{"On.Focus(false)", "On.Pause(true)", "On.Quit"}));
    EXPECT_EQ(events, (std::vector<std::string>{"blur", "pause", "quit"}));
    EXPECT_FALSE(runtime.application().isPlaying());
}

namespace {
// Throws from every call the engine makes.
struct Faulty : Component {
    // The message carries the hook's name, which lets the test look up each hook's failure in the
    // log separately.
    [[noreturn]] static void Fail(const char* where) { throw InvalidOperationException(std::string("fault in ") + where); }
    void Awake() override { Fail("Awake"); }
    void OnEnable() override { Fail("OnEnable"); }
    void Start() override { Fail("Start"); }
    void FixedUpdate() override { Fail("FixedUpdate"); }
    void Update() override { Fail("Update"); }
    void LateUpdate() override { Fail("LateUpdate"); }
    void OnDisable() override { Fail("OnDisable"); }
    void OnDestroy() override { Fail("OnDestroy"); }
    void OnApplicationPause(bool) override { Fail("OnApplicationPause"); }
    void OnApplicationFocus(bool) override { Fail("OnApplicationFocus"); }
    void OnApplicationQuit() override { Fail("OnApplicationQuit"); }
};
}  // namespace

TEST(LifeCycle, EveryEngineCallIsGuardedAndTheLifeCycleGoesOn) {
    ScopedLogCapture log;
    Journal j;
    {
        Runtime runtime;
        // The fixed step is as long as each Step below, so fixed steps do fall due; FixedUpdate
        // stays out of the log because of call order, not for lack of time.
        runtime.time().SetFixedDeltaTime(0.1f);
        GameObject* faulty = GameObject::Create("faulty");
        faulty->AddComponent<Faulty>();
        // R sits behind Faulty on the same object, so a throw that cut the walk short would show
        // as a missing R entry.
        faulty->AddComponent<Recorder>(j, "R");
        runtime.AddFrameCallback([] { throw InvalidOperationException("fault in frame callback"); });
        runtime.Step(0.1f);
        runtime.Close();
        // OnDisable comes from this call. The Destroy that follows then adds only OnDestroy, at
        // the end of the next Step, where the inactive R gets no Update.
        faulty->SetActive(false);
        Object::Destroy(faulty);
        runtime.Step(0.1f);
    }
    EXPECT_EQ(j, (Journal{"R.Awake", "R.OnEnable", "R.Start", "R.Update", "R.LateUpdate", "R.Focus(false)",
                          "R.Pause(true)", "R.Quit", "R.OnDisable", "R.OnDestroy"}));
    for (const char* where : {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnApplicationPause",
                              "OnApplicationFocus", "OnApplicationQuit", "OnDisable", "OnDestroy", "frame callback"})
        EXPECT_TRUE(log->Contains(LogLevel::Exception, std::string("fault in ") + where)) << where;
    // FixedUpdate runs only after Start, which it reached in the first frame's update step.
    EXPECT_FALSE(log->Contains(LogLevel::Exception, "fault in FixedUpdate"));
}
