// A game without a funds collector module: the level still begins, plays and completes; the
// reward is neither collected nor credited, and the missing module is reported.
#include "LevelFixture.h"

namespace leveltest {
namespace {

using R = SwipeDirection;

TEST_F(LevelFixture, WithoutACollectorModuleTheLevelPlaysToItsEndAndCreditsNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<R> swipes;
    };
    const std::vector<Case> cases = {
        {"the ring, completed by four swipes", {"...", ".#.", "S.."}, {R::Right, R::Forward, R::Left, R::Back}},
        {"a single touchable tile, completed while the piece spawns", {"#S#"}, {}},
    };
    for (const Case& c : cases) AddLevel(c.rows);
    Start(/*collectorHook=*/false);
    collector.reset();  // the lookup now finds no collector module
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        log->Clear();
        Play(int(i));
        EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                                 "IFundsCollector module not found! The level's reward cannot be collected"));
        Swipes(cases[i].swipes);
        ASSERT_TRUE(StepUntil([&] { return Phase() == HyperCasualGamePhase::LevelCompleted; }));
        EXPECT_TRUE(level()->LevelCompleted());
        EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                                 "IFundsCollector module not found! The level's reward is not collected"));
        EXPECT_EQ(sounds->Count("Sounds/Confetti"), int(i) + 1);
        EXPECT_EQ(Coins(), BigNumber(0));
    }
}

}  // namespace
}  // namespace leveltest
