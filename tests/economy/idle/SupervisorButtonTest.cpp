// The supervisor button and its ability timer in a headless scene with a real view factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "assets/views/ViewFactory.h"
#include "economy/idle/SupervisorButton.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "tests/economy/idle/IdleGameFixture.h"
#include "ui/adapters/RichTextWrapper.h"
#include "ui/pools/View.h"

namespace {

using namespace qorvane::idle;
using vantor::core::Link;

// Notes what the button tells its view, so tests can check it without any art. The type name must
// equal the component type in the Views/SupervisorA template, because that is how the factory
// finds this class.
class TestSupervisorView : public vantor::core::View, public ISupervisorView {
public:
    static constexpr std::string_view kTypeName = "Tests.Idle.SupervisorView";
    static constexpr std::string_view kModuleName = "Tests";
    std::string shown;
    std::vector<std::string> calls;
    void Init(const std::shared_ptr<Supervisor>& supervisor) override { shown = supervisor->nameKey; }
    void OnAbilityActivated() override { calls.push_back("activated"); }
    void OnAbilityDeactivated() override { calls.push_back("deactivated"); }
    static void Describe(platform::json::RecordBuilder<TestSupervisorView>& record) {
        record.Base<vantor::core::View>();
    }
};

// The manager, the mine and the button hold plain pointers to one another, so the order of setup
// and teardown matters here.
struct SupervisorButtonTest : idletest::IdleGameFixture {
    idletest::Mine mine;
    std::unique_ptr<SharedSupervisorsManager> shared;
    std::shared_ptr<SubordinateState> subordinate = std::make_shared<SubordinateState>();
    std::unique_ptr<SupervisorsManager> manager;
    SupervisorButton* button = nullptr;
    AbilityTimer* timer = nullptr;
    platform::GameObject* label = nullptr;
    platform::GameObject* marker = nullptr;

    void SetUp() override {
        // The type is registered before the template that names it is added and loaded.
        platform::json::DescribeRecord<TestSupervisorView>(economytest::Registry());
        AddGameContent();
        AddTemplate("Views/SupervisorA",
                    R"({"name": "SupervisorA", "components": [{"type": "Tests.Idle.SupervisorView"}]})");
        Preload();
        auto* factory = platform::GameObject::Create("ViewFactory")->AddComponent<vantor::core::ViewFactory>();
        factory->Init();
        app.views = factory;

        shared = std::make_unique<SharedSupervisorsManager>(nullptr);
        manager = std::make_unique<SupervisorsManager>(Link::Create<Link>("Zones/A"), shared.get(), nullptr,
                                                       subordinate, &mine, &random);
        // The manager needs the mine's address when it is built, and the mine needs the manager,
        // so this half of the link is set afterwards.
        mine.manager = manager.get();

        marker = platform::GameObject::Create("Marker");
        // A position away from the origin lets a test tell a view placed at the marker from one
        // left where it was created.
        marker->transform().SetPosition({3, 1, 0});
        auto* timerObject = platform::GameObject::Create("Timer");
        // The label is a child of the timer object, so hiding the timer hides its text too.
        label = platform::GameObject::Create("Label", &timerObject->transform());
        label->AddComponent<platform::ui::Text>();
        label->AddComponent<qorvane::utils::ui::RichTextWrapper>();
        timer = timerObject->AddComponent<AbilityTimer>();
        timer->timer = vantor::core::GenericText(label);
        button = platform::GameObject::Create("Button")->AddComponent<SupervisorButton>();
        button->abilityTimer = timer;
        button->viewPosition = &marker->transform();
    }
    // This runs before the fixture's members are destroyed, so the button lets go of the manager
    // while it still exists.
    void TearDown() override { button->Dispose(); }

    // Null both when no view is placed and when the placed view is of another class.
    TestSupervisorView* Placed() { return dynamic_cast<TestSupervisorView*>(button->View()); }
    // Views arrive some frames after they are asked for, so tests run a few frames before they
    // look for one.
    void Settle() {
        for (int i = 0; i < 5; ++i) Frame();
    }
    // The values are appended, so purchases in a row use their own draws in order. The second
    // value is the level roll and the last two choose the name, which is Ann Smith for two zeros.
    SupervisorLinkPtr Buy(float r = 0.5f) {
        random.values.insert(random.values.end(), {0.0f, r, 0.0f, 0.0f});
        auto bought = Outcome(manager->BuyNew()).value_or(nullptr);
        EXPECT_TRUE(bought);
        return bought;
    }
    std::string Shown() { return label->GetComponent<qorvane::utils::ui::RichTextWrapper>()->Text(); }
    platform::Color ShownColor() { return label->GetComponent<qorvane::utils::ui::RichTextWrapper>()->Color(); }
};

TEST_F(SupervisorButtonTest, FollowsAssignments) {
    button->Init(&mine);
    EXPECT_FALSE(timer->gameObject()->activeSelf());
    EXPECT_FALSE(button->View());

    // The button was set up before there was a supervisor, so the view and the timer can appear
    // only if it reacts to the assignment itself.
    auto first = Buy();
    Settle();
    auto* view = Placed();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->shown, "Ann Smith");
    EXPECT_EQ(view->gameObject()->transform().position().x, 3.0f);
    EXPECT_TRUE(timer->gameObject()->activeSelf());
    EXPECT_TRUE(Link::AreEqual(button->CurrentSupervisor(), first));
    EXPECT_TRUE(timer->State());

    EXPECT_EQ(Outcome(manager->Unassign()), true);
    // Checked without running frames: removing a view takes effect at once, unlike placing one.
    EXPECT_FALSE(button->View());
    EXPECT_FALSE(view->Active());  // back in its pool
    EXPECT_FALSE(timer->gameObject()->activeSelf());
}

TEST_F(SupervisorButtonTest, AQuickReassignmentLeavesOneView) {
    auto first = Buy();
    auto second = Buy();
    button->Init(&mine);  // places the first; its view is still on its way
    // No frame has run since Init(), so the first view is still being loaded when the supervisor
    // changes. When it arrives the button must drop it, or two supervisors would be shown.
    ASSERT_EQ(Outcome(manager->Assign(second)), true);
    Settle();
    auto* view = Placed();
    ASSERT_TRUE(view);
    EXPECT_TRUE(Link::AreEqual(button->CurrentSupervisor(), second));
    int active = 0;
    auto views = runtime.world().FindObjectsOfType<TestSupervisorView>();
    EXPECT_EQ(views.size(), 1u);  // the stale arrival went back to the pool and served the second
    for (auto* candidate : views)
        if (candidate->Active()) ++active;
    EXPECT_EQ(active, 1);
}

TEST_F(SupervisorButtonTest, ClickFiresOnlyTheCurrentSupervisorsAbility) {
    Buy();
    button->Init(&mine);
    Settle();
    ASSERT_TRUE(Placed());
    button->OnAbilityClick();
    EXPECT_TRUE(manager->IsAbilityActive(AbilityOf("Rush")));
    EXPECT_EQ(Placed()->calls.back(), "activated");

    // The manager moved on while the button still shows the first one: a click does nothing.
    Tick(now + 1000);  // the first one's ability has ended and cooled down
    auto other = Buy();
    // Written straight into the state, past Assign(), so the button isn't told and goes on showing
    // the first supervisor. A click must then start neither ability.
    subordinate->assignedSupervisor = other;
    button->OnAbilityClick();
    EXPECT_FALSE(manager->Abilities().TryGetAbility(other)->active);
    EXPECT_FALSE(manager->Abilities().TryGetAbility(button->CurrentSupervisor())->active);
}

TEST_F(SupervisorButtonTest, TimerShowsRunningThenCoolingDown) {
    Buy();
    button->Init(&mine);
    Settle();
    const int64_t t = now;
    ASSERT_EQ(Outcome(manager->ActivateCurrentAbility()), true);
    Settle();
    struct Step {
        int64_t at;
        const char* text;
        bool running;
    };
    // The ability runs for 60 seconds and cools down for 300. Second 60 still counts as running.
    // At 61 there are 360 - 61 = 299 seconds left, shown as 04:59, and from 361 the text is empty.
    for (const Step& step : {Step{0, "01:00", true}, Step{60, "00:00", true}, Step{61, "04:59", false},
                             Step{360, "00:00", false}, Step{361, "", false}}) {
        Tick(t + step.at);
        EXPECT_EQ(Shown(), step.text) << step.at;
        if (*step.text) {
            const platform::Color want = step.running ? AbilityTimer::kRunning : AbilityTimer::kCoolingDown;
            EXPECT_EQ(ShownColor().r, want.r) << step.at;
        }
    }
}

}  // namespace
