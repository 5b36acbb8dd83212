// The puzzle level through the real level shell: begin, play, completion, gifts and pickups, skins,
// restarts, and every shipped level replayed with its solver's swipes fed as pointer drags.
#include <cmath>

#include "LevelFixture.h"
#include "game/puzzle/CustomSkinOwnerBehaviour.h"
#include "tools/levels/LevelSolver.h"

namespace leveltest {
namespace {

using R = SwipeDirection;
const std::vector<std::string> kRing = {"...", ".#.", "S.."};

TEST_F(LevelFixture, TheRingFromBeginToCompletion) {
    AddLevel(kRing);
    Start();
    Play(0);
    Level* lvl = level();
    // The copy's references point into the copy, not into the template.
    ASSERT_NE(lvl->skinOwnerBehaviour.Get(), nullptr);
    EXPECT_EQ(lvl->skinOwnerBehaviour->transform().parent(), &lvl->transform());
    EXPECT_EQ(lvl->RewardCoinsAmount(), BigNumber(8));
    EXPECT_EQ(collector->State()->counter, 2);  // the level's begin and the collector hook
    EXPECT_EQ(Phase(), HyperCasualGamePhase::IsPlaying);
    EXPECT_EQ(ColourOf(At(0, 0)), kRed);
    EXPECT_TRUE(At(0, 0)->IsProcessed());

    // Framing: bounds 1.5 wide, vertical fov 60, aspect 0.5625.
    const platform::Bounds box = Level::GetChildRendererBounds(*lvl->gameObject());
    EXPECT_FLOAT_EQ(box.size().x, 1.5f);
    const Vector3 expected = box.center - camera->transform().forward() * 2.546479f;
    EXPECT_NEAR((camera->transform().position() - expected).Magnitude(), 0, 1e-4f);

    Swipe(R::Right);
    EXPECT_EQ(piece()->transform().position(), Vector3(1, 0, 0));
    EXPECT_TRUE(At(0.5f, 0)->IsProcessed());
    Swipes({R::Forward, R::Left});
    EXPECT_EQ(Phase(), HyperCasualGamePhase::IsPlaying);
    EXPECT_EQ(collector->CollectedFunds().Value(), BigNumber(0));
    Swipe(R::Back);  // (0, 0.5): the eighth tile
    EXPECT_EQ(sounds->Count("Sounds/Swipe"), 4);
    EXPECT_EQ(collector->CollectedFunds().Value(), BigNumber(8));
    ASSERT_TRUE(StepUntil([&] { return Phase() == HyperCasualGamePhase::LevelCompleted; }));
    EXPECT_TRUE(lvl->LevelCompleted());
    EXPECT_TRUE(lvl->confetti[0]->isPlaying());
    EXPECT_EQ(sounds->Count("Sounds/Confetti"), 1);
    EXPECT_EQ(platform::prefs::Prefs::GetInt("Displayed", -1), 0);
    EXPECT_EQ(Coins(), BigNumber(0));  // credited at the next begin

    Swipe(R::Right);  // tiles touched again after the end: nothing more happens
    Step(30);
    EXPECT_EQ(collector->CollectedFunds().Value(), BigNumber(8));
    EXPECT_EQ(sounds->Count("Sounds/Confetti"), 1);
}

TEST_F(LevelFixture, NextLevelCreditsTheRewardAndReturnsTheOldLevelsViews) {
    AddLevel(kRing);
    tessary::tools::LevelGrid b = tessary::tools::LevelFile::FromRows({"..S", ".#.", "..."});
    b.fitCameraHorizontally = false;
    AddLevel(b);
    Start();
    Play(0);
    Swipes({R::Right, R::Forward, R::Left, R::Back});
    ASSERT_TRUE(StepUntil([&] { return Phase() == HyperCasualGamePhase::LevelCompleted; }));
    Player* first = piece();

    Play(1);
    EXPECT_EQ(Coins(), BigNumber(8));
    EXPECT_EQ(collector->CollectedFunds().Value(), BigNumber(0));
    EXPECT_EQ(collector->State()->counter, 4);
    // The piece and its skin came back from their pools: one of each is taken.
    EXPECT_EQ(piece(), first);
    EXPECT_EQ(views->Active("Views/Piece").size(), 1u);
    EXPECT_EQ(views->Active("Views/SkinRed").size(), 1u);
    EXPECT_EQ(piece()->transform().position(), Vector3(1, 0, 1));
    // Without fitting the width, 0.5 stands in for the aspect ratio.
    const platform::Bounds box = Level::GetChildRendererBounds(*level()->gameObject());
    const Vector3 expected = box.center - camera->transform().forward() * 2.864789f;
    EXPECT_NEAR((camera->transform().position() - expected).Magnitude(), 0, 1e-4f);
}

// The only flat tile is the start tile, and a begin handler holds the begin chain: the completion
// is found while the shell is still beginning and runs once the level plays.
TEST_F(LevelFixture, ACompletionFoundDuringTheBeginWaitsUntilTheLevelPlays) {
    AddLevel(std::vector<std::string>{"#S#"});
    holdBegin = true;
    Start();
    auto load = shell->LoadLevel(0);
    ASSERT_TRUE(StepUntil([&] { return load->CurrentState() == PromiseState::Resolved; }));
    shell->BeginLevel();
    ASSERT_TRUE(StepUntil([&] { return piece() && piece()->skinView(); }));
    Step(5);
    EXPECT_TRUE(level()->CompletionPending());
    EXPECT_FALSE(level()->LevelCompleted());
    EXPECT_EQ(Phase(), HyperCasualGamePhase::InTransition);
    ASSERT_NE(holding->pending, nullptr);
    holding->pending->Resolve();  // the collector hook then restarts the collector
    ASSERT_TRUE(StepUntil([&] { return Phase() == HyperCasualGamePhase::LevelCompleted; }));
    EXPECT_EQ(collector->CollectedFunds().Value(), BigNumber(1));
    EXPECT_EQ(sounds->Count("Sounds/Confetti"), 1);
}

// Three flat tiles, every level a gift level and a draw of 4: every tile gets a gift, the start
// tile's included, which drops as soon as the skin colours it.
TEST_F(LevelFixture, GiftsDropCoinsThatATapOrTheCompletionTakesOnce) {
    gifts = {1, 0, R"([{"amount": 4, "chance": 1}])"};
    tessary::tools::LevelGrid grid = tessary::tools::LevelFile::FromRows({"S.."});
    grid.generateRandomItems = true;
    AddLevel(grid);
    Start();
    Play(0);
    EXPECT_EQ(platform::prefs::Prefs::GetInt("Displayed"), 1);
    for (Block* b : level()->Blocks()) EXPECT_TRUE(b->HasContent());
    std::vector<LevelItem*> items = Pickups();
    ASSERT_EQ(items.size(), 1u);
    LevelItem* first = items[0];
    EXPECT_EQ(first->transform().parent(), &At(0, 0)->transform());
    EXPECT_EQ(first->RotationDir(), Vector3(0, 1, 0));
    // The model rises towards its target and spins.
    Step(40);
    EXPECT_NEAR(first->item->transform().localPosition().y, 0.6f, 1e-3f);
    EXPECT_FALSE(first->Rising());

    Tap(*first);
    Tap(*first);
    EXPECT_TRUE(first->Clicked());
    EXPECT_EQ(Coins(), BigNumber(5));  // one flight of fundsToGive, however many taps
    EXPECT_EQ(sounds->Count("Sounds/Pickup"), 1);
    EXPECT_FALSE(first->item->activeSelf());
    Step(30);  // the effect has played: the pickup hides
    EXPECT_FALSE(first->gameObject()->activeSelf());

    Swipe(R::Right);  // colours the two other gift tiles and completes the level
    ASSERT_TRUE(StepUntil([&] { return Phase() == HyperCasualGamePhase::LevelCompleted; }));
    items = Pickups();
    ASSERT_EQ(items.size(), 3u);
    for (LevelItem* item : items) EXPECT_TRUE(item->Clicked());
    EXPECT_EQ(Coins(), BigNumber(15));
    EXPECT_EQ(platform::prefs::Prefs::GetInt("Displayed"), 0);
}

// A pickup taken and then returned to its pool before its hide came due: the old hide leaves the
// pickup's next use alone.
TEST_F(LevelFixture, AnEarlierTakesHideDoesNotHideTheReusedPickup) {
    gifts = {1, 0, R"([{"amount": 1, "chance": 1}])"};
    tessary::tools::LevelGrid grid = tessary::tools::LevelFile::FromRows({"S"});
    grid.generateRandomItems = true;
    AddLevel(grid);
    holdBegin = true;  // keep the level from completing
    Start();
    auto load = shell->LoadLevel(0);
    ASSERT_TRUE(StepUntil([&] { return load->CurrentState() == PromiseState::Resolved; }));
    shell->BeginLevel();
    ASSERT_TRUE(StepUntil([&] { return !Pickups().empty(); }));
    LevelItem* coin = Pickups()[0];
    coin->Take();
    EXPECT_FALSE(coin->item->activeSelf());
    coin->ReturnToPool();
    EXPECT_TRUE(coin->item->activeSelf());
    EXPECT_FALSE(coin->Clicked());
    coin->TakeFromPool();
    coin->Init(*level());
    Step(40);  // well past the first take's effect
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    coin->Take();
    Step(40);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
}

TEST_F(LevelFixture, ARestartedLevelDrawsNoGiftsAndAKeyChanceOfOneDropsKeys) {
    gifts = {1, 1, R"([{"amount": 1, "chance": 1}])"};
    tessary::tools::LevelGrid grid = tessary::tools::LevelFile::FromRows({"S..."});
    grid.generateRandomItems = true;
    AddLevel(grid);
    Start();
    Play(0);
    int withGift = 0;
    for (Block* b : level()->Blocks()) withGift += b->HasContent();
    EXPECT_EQ(withGift, 1);
    Swipe(R::Right);
    ASSERT_TRUE(StepUntil([&] { return Phase() == HyperCasualGamePhase::LevelCompleted; }));
    auto keys = vantor::core::Link::Create<qorvane::core::FundsSourceLink>("Funds/Keys");
    EXPECT_EQ(keys->Value()->Amount().Value(), BigNumber(5));
    EXPECT_EQ(Coins(), BigNumber(0));

    // A restart before any completion draws no gifts; a completion lets them come back.
    platform::prefs::Prefs::SetInt("Displayed", 1);
    auto restart = shell->RestartLevel();
    ASSERT_TRUE(StepUntil([&] { return restart->CurrentState() != PromiseState::Pending; }));
    ASSERT_TRUE(StepUntil([&] { return piece() && piece()->skinView(); }));
    for (Block* b : level()->Blocks()) EXPECT_FALSE(b->HasContent());
    EXPECT_TRUE(Pickups().empty());
}

// The last tile's pickup template is still loading when the completion begins: it is taken as soon
// as it arrives.
TEST_F(LevelFixture, APickupArrivingAfterTheCompletionBeganIsTakenAtOnce) {
    gifts = {1, 0, R"([{"amount": 2, "chance": 1}])"};
    tessary::tools::LevelGrid grid = tessary::tools::LevelFile::FromRows({"S."});
    grid.generateRandomItems = true;
    AddLevel(grid);
    views->holdPaths = {"Views/Coin"};
    Start();
    Play(0);
    Swipe(R::Right);
    ASSERT_TRUE(StepUntil([&] { return Phase() == HyperCasualGamePhase::LevelCompleted; }));
    EXPECT_TRUE(Pickups().empty());
    views->Release();
    Step();
    ASSERT_EQ(Pickups().size(), 2u);
    for (LevelItem* item : Pickups()) EXPECT_TRUE(item->Clicked());
    EXPECT_EQ(Coins(), BigNumber(10));
}

// Ten pickups on one spot: a held pointer finds at most eight of them in a frame and takes them; a
// pickup elsewhere is left alone.
TEST_F(LevelFixture, TheTapTestTakesAtMostEightPickupsUnderThePointer) {
    AddLevel(kRing);
    Start();
    Play(0);
    auto coin = vantor::core::Link::Create<qorvane::hypercasual::views::LevelChildLink>("Views/Coin");
    std::vector<LevelItem*> stacked;
    for (int i = 0; i < 10; ++i) stacked.push_back(level()->SpawnChild<LevelItem>(coin, &At(1, 1)->transform()));
    LevelItem* apart = level()->SpawnChild<LevelItem>(coin, &At(0, 1)->transform());
    for (LevelItem* item : stacked) {
        ASSERT_NE(item, nullptr);
        item->transform().SetLocalPosition(Vector3());
    }
    apart->transform().SetLocalPosition(Vector3());
    Step(40);  // risen
    const Vector3 screen = camera->WorldToScreenPoint(stacked[0]->item->transform().position());
    platform::InputScript script;
    script.Press(0, Vector2(screen.x, screen.y)).Release(3);
    platform::InputSystem::Main().Play(script);
    auto taken = [&] {
        int n = 0;
        for (LevelItem* item : stacked) n += item->Clicked();
        return n;
    };
    Step();
    EXPECT_EQ(level()->LevelItems().size(), 8u);
    EXPECT_EQ(taken(), 8);
    // Taken pickups hide their models, so the next held frame finds the two left.
    Step();
    EXPECT_EQ(level()->LevelItems().size(), 2u);
    EXPECT_EQ(taken(), 10);
    Step(4);
    EXPECT_FALSE(apart->Clicked());
    EXPECT_EQ(Coins(), BigNumber(50));
}

TEST_F(LevelFixture, ASkinEquippedMidLevelRecoloursThePieceAndLaterTiles) {
    AddLevel(kRing);
    Start();
    Play(0);
    std::vector<std::pair<Block*, bool>> processed;
    piece()->OnBlockProcessed.Subscribe([&](Block& b, bool newly) { processed.emplace_back(&b, newly); });
    Swipe(R::Right);
    ASSERT_EQ(piece()->transform().position(), Vector3(1, 0, 0));

    skins->EquipSkin(vantor::core::Link::Create<qorvane::shareddata::skins::SkinLink>("Skins/Blue"));
    EXPECT_EQ(ColourOf(At(1, 0)), kBlue);
    EXPECT_EQ(piece()->particles->startColor, Color(0, 0, 0.75f, 0.75f));
    EXPECT_EQ(views->Active("Views/SkinRed").size(), 0u);  // the red view went back to its pool
    EXPECT_EQ(views->Active("Views/SkinBlue").size(), 1u);
    EXPECT_EQ(ColourOf(At(0.5f, 0)), kRed);

    Swipe(R::Forward);
    EXPECT_EQ(ColourOf(At(1, 0.5f)), kBlue);
    EXPECT_EQ(ColourOf(At(0, 0)), kRed);
    processed.clear();
    Swipes({R::Left, R::Back});  // ... and back over (0, 0.5) and (0, 0)
    Swipe(R::Right);
    EXPECT_EQ(ColourOf(At(0.5f, 0)), kBlue);
    bool sawRetouch = false;
    for (auto [b, newly] : processed)
        if (b == At(0.5f, 0)) sawRetouch = !newly;
    EXPECT_TRUE(sawRetouch);
}

TEST_F(LevelFixture, ARestartDuringASlideGivesAPieceStandingOnTheStart) {
    AddLevel(std::vector<std::string>{"S......"});
    Start();
    Play(0);
    platform::InputScript script;
    script.Drag(0, {100, 100}, {130, 100});
    platform::InputSystem::Main().Play(script);
    Step(4);
    ASSERT_TRUE(piece()->CanMove());
    auto restart = shell->RestartLevel();
    ASSERT_TRUE(StepUntil([&] { return restart->CurrentState() != PromiseState::Pending; }));
    ASSERT_TRUE(StepUntil([&] { return piece() && piece()->skinView(); }));
    EXPECT_EQ(views->Active("Views/Piece").size(), 1u);
    EXPECT_FALSE(piece()->CanMove());
    Step(60);
    EXPECT_EQ(piece()->transform().position(), Vector3(0, 0, 0));
    Swipe(R::Right);
    EXPECT_EQ(piece()->transform().position(), Vector3(3, 0, 0));
}

TEST_F(LevelFixture, APieceThatCannotBeSpawnedLeavesTheLevelUnplayable) {
    AddLevel(kRing);
    views->makers.erase("Views/Piece");
    Start();
    auto load = shell->LoadLevel(0);
    ASSERT_TRUE(StepUntil([&] { return load->CurrentState() == PromiseState::Resolved; }));
    shell->BeginLevel();
    Step(10);
    EXPECT_EQ(Phase(), HyperCasualGamePhase::IsPlaying);
    EXPECT_EQ(piece(), nullptr);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "Cannot Spawn Child on"));
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "has no piece: it cannot be played"));
}

// Every shipped level: its solver's swipes fed through the pointer complete it in the shell, and the
// collected reward is its number of flat tiles.
TEST_F(LevelFixture, EveryShippedLevelCompletesThroughTheShell) {
    const auto levels = std::filesystem::path(TESSARY_SOURCE_DIR) / "content" / "levels";
    const auto files = tessary::tools::LevelFile::ListFolder(levels);
    ASSERT_GE(files.size(), 40u);
    std::vector<std::vector<SwipeDirection>> solutions;
    for (const auto& file : files) {
        const auto grid = tessary::tools::LevelFile::Load(file);
        const auto solved = tessary::tools::LevelSolver::Solve(grid);
        ASSERT_TRUE(solved.Solved()) << file << ": " << solved.message;
        solutions.push_back(solved.swipes);
        AddLevel(grid);
    }
    Start();
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].filename().string());
        const auto grid = tessary::tools::LevelFile::Load(files[i]);
        Play(static_cast<int>(i));
        Swipes(solutions[i]);
        ASSERT_TRUE(StepUntil([&] { return Phase() == HyperCasualGamePhase::LevelCompleted; }));
        EXPECT_EQ(collector->CollectedFunds().Value(), BigNumber(grid.TouchableCount()));
        EXPECT_EQ(level()->RewardCoinsAmount(), BigNumber(grid.TouchableCount()));
    }
}

}  // namespace
}  // namespace leveltest
