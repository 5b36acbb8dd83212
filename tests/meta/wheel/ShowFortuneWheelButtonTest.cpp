// The wheel's button over the lottery client and the embedded server: its countdown on real time,
// and the web-service gate that offers it.
#include <gtest/gtest.h>

#include "meta/lottery/LotteryHandlers.h"
#include "meta/wheel/ShowFortuneWheelButton.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "tests/meta/lottery/LotteryFixture.h"
#include "tests/meta/webservice/WebServiceFakes.h"
#include "ui/adapters/IText.h"

namespace {

using namespace lotterytest;
using qorvane::core::HyperCasualGamePhase;
using qorvane::fortunewheel::ShowFortuneWheelButton;

// A text component that keeps what it is given in a public string for the tests to read. It is a
// component so that GenericText can reach it through its game object.
struct Label : platform::Component, vantor::core::IText {
    std::string text;
    platform::Color Color() const override { return {}; }
    void SetColor(platform::Color) override {}
    std::string Text() const override { return text; }
    void SetText(std::string value) override { text = std::move(value); }

protected:
    std::function<void(const std::string&)> BeginAsync(std::string) override { return nullptr; }
};

// The gate starts open, but the client is not yet in the app. Each test adds it before or after
// MakeButton, depending on which order it examines.
struct ButtonTest : ::testing::Test {
    platform::Runtime runtime;
    LotteryFixture lf;
    std::shared_ptr<webtest::RecordingClient> client = std::make_shared<webtest::RecordingClient>();
    std::shared_ptr<webtest::FakeGame> game = std::make_shared<webtest::FakeGame>();
    platform::GameObject* object = nullptr;
    ShowFortuneWheelButton* button = nullptr;
    Label* label = nullptr;

    ButtonTest() {
        lf.StartLottery();
        lf.app.AddReady(game);
        client->gate = true;
    }
    // The zero-length step gives the runtime a frame after Destroy, while the lottery fixture that
    // the button points to is still alive.
    ~ButtonTest() override {
        if (object) platform::GameObject::Destroy(object);
        runtime.Step(0);
    }
    // The object stays inactive while it is put together, so the button cannot start before `app`
    // and `cooldownText` are set.
    void MakeButton() {
        object = platform::GameObject::Create("WheelButton");
        object->SetActive(false);
        button = object->AddComponent<ShowFortuneWheelButton>();
        button->app = &lf.app;
        label = platform::GameObject::Create("Cooldown", &object->transform())->AddComponent<Label>();
        button->cooldownText = vantor::core::GenericText(label->gameObject());
        object->SetActive(true);
        runtime.Step(0);  // starts
    }
    // The unlock time is absolute: Cooldown(3) puts it three seconds after the fixture's current
    // time. The four frames let the fetched answer arrive.
    void Cooldown(std::int64_t seconds) {
        lf.Answer("GetInstantLotteries",
                  {{"instantLotteries",
                    {{{"attemptsMade", 1}, {"unlockTimestamp", lf.Now() + seconds}, {"id", "fortune_wheel"}}}}});
        lf.lottery->Instant().FetchLotteries();
        lf.Frames(4);
    }
    // Moves the lottery's timer and the runtime together in quarter seconds. Adding 0.5 rounds the
    // step count, so 0.25 gives one step and 1.0 gives four.
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.25 + 0.5); ++i) {
            lf.timer->Step(0.25);
            runtime.Step(0.25f);
        }
    }
};

TEST_F(ButtonTest, TheCountdownWaitsForTheClientAndTicksOnceASecond) {
    Cooldown(3);
    MakeButton();
    EXPECT_EQ(label->text, "");  // the client is not ready: nothing started
    lf.app.AddReady(client);
    EXPECT_EQ(label->text, "...");
    std::vector<std::string> shown;
    // At most 20 quarter seconds, five in all, so a countdown that does not end fails the
    // comparison instead of hanging. Recording changes alone folds the repeated samples of a
    // second into one entry.
    for (int i = 0; i < 20 && button->CountingDown(); ++i) {
        Seconds(0.25);
        if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"00:03", "00:02", "00:01", ""}));
    EXPECT_TRUE(object->activeSelf());
}

TEST_F(ButtonTest, WithoutACooldownTheTextIsEmptyAtOnce) {
    lf.app.AddReady(client);
    // The client is ready already, so starting the button is enough to begin.
    MakeButton();  // "..." and, at the first frame, the lottery's answer
    EXPECT_EQ(label->text, "");
    EXPECT_FALSE(button->CountingDown());
}

TEST_F(ButtonTest, PlayersTheGateDoesNotAdmitNeverSeeTheButton) {
    client->gate = false;
    lf.app.AddReady(client);
    MakeButton();
    EXPECT_FALSE(object->activeSelf());
    // The completed level makes the button ask again, and the gate is still shut.
    game->phase.SetValue(HyperCasualGamePhase::LevelCompleted);
    EXPECT_FALSE(object->activeSelf());
    // From the level the gate admits the player on, a completed level brings it.
    client->gate = true;
    // An open gate changes nothing by itself, and neither does starting to play; the button waits
    // for the next completed level.
    game->phase.SetValue(HyperCasualGamePhase::IsPlaying);
    EXPECT_FALSE(object->activeSelf());
    game->phase.SetValue(HyperCasualGamePhase::LevelCompleted);
    EXPECT_TRUE(object->activeSelf());
}

}  // namespace
