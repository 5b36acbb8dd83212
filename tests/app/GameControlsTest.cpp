// The game's controls in the app (drags made through the pointer input, arrow keys) and the level
// templates made from the level files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/AppRunner.h"
#include "app/lib/DragDriver.h"
#include "app/lib/LevelTemplates.h"
#include "app/lib/WindowInput.h"
#include "game/puzzle/SwipeInput.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Screen.h"
#include "platform/runtime/Runtime.h"
#include "tools/levels/LevelFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Catalog.h"

using namespace tessary::app;
using tessary::tools::SwipeDirection;
namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

const fs::path kContent = testsupport::ContentFolder();

// The left button and pointer position as seen in one frame; the place in the samples vector gives
// the order of the frames.
struct Sample {
    bool held;
    platform::Vector2 position;
};

// Runs a DragDriver against the shared input. A queued drag becomes pointer events, the runtime's
// frames latch them, and a frame callback records what came out. Tests step the runtime and then
// judge the samples, not the driver's inner state.
class DragDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Screen::SetResolution(540, 960);
        // InputSystem::Main() is shared by all the tests of the process. Reset and the cleared UI
        // query remove what an earlier test left, such as the covered band in the last DragDriver
        // test, which would move the start of a drag here.
        input().Reset();
        input().SetPointerOverUiQuery(nullptr);
        input().AttachTo(runtime);
        drags.Attach(runtime, input(), true);
        // What the game sees at each frame's start (after the input is latched).
        runtime.AddFrameCallback([this] { samples.push_back({input().GetMouseButton(0), input().mousePosition()}); });
    }
    static platform::InputSystem& input() { return platform::InputSystem::Main(); }

    // The swipe the piece's detector would read from the recorded press: the first sample held,
    // then the first later sample at another position.
    std::optional<platform::Vector3> SwipeSeen() const {
        // Finds the first held sample and compares it with the held ones after it. For held
        // samples at A, A, B it classifies A to B. A release ends the search, so a tap, or no
        // press at all, gives nullopt. Later presses are not looked at: clear the samples before
        // the next drag.
        for (size_t i = 0; i < samples.size(); ++i) {
            if (!samples[i].held) continue;
            for (size_t j = i + 1; j < samples.size() && samples[j].held; ++j)
                if (samples[j].position != samples[i].position)
                    return tessary::core::SwipeInput::Classify(samples[i].position, samples[j].position);
            return std::nullopt;
        }
        return std::nullopt;
    }

    platform::Runtime runtime;
    DragDriver drags;
    std::vector<Sample> samples;
};

TEST_F(DragDriverTest, EachSwipeIsAPressAMoveAndAReleaseInThreeFrames) {
    // Right and left are +x and -x, forward and back +z and -z: a vertical drag on the screen is a
    // move in depth in the world.
    const struct {
        SwipeDirection swipe;
        platform::Vector3 direction;
    } cases[] = {
        {SwipeDirection::Right, {1, 0, 0}},
        {SwipeDirection::Left, {-1, 0, 0}},
        {SwipeDirection::Forward, {0, 0, 1}},
        {SwipeDirection::Back, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        // The recorder keeps adding for the whole test, and SwipeSeen reads the first press, so
        // the old samples have to go.
        samples.clear();
        drags.Queue(c.swipe);
        EXPECT_FALSE(drags.Idle());
        // Two frames more than the drag's three, so the last sample is taken after the release.
        runtime.StepFrames(5, 1.0f / 60);
        EXPECT_TRUE(drags.Idle());
        // Held in exactly two frames: pressed at the centre, then moved by the drag's length.
        int held = 0;
        // A bool counts as 0 or 1 here, so the sum is the number of held frames.
        for (const Sample& s : samples) held += s.held;
        EXPECT_EQ(held, 2) << tessary::tools::SwipeName(c.swipe);
        std::optional<platform::Vector3> seen = SwipeSeen();
        ASSERT_TRUE(seen.has_value()) << tessary::tools::SwipeName(c.swipe);
        EXPECT_EQ(*seen, c.direction) << tessary::tools::SwipeName(c.swipe);
        EXPECT_FALSE(samples.back().held);
    }
    // Finished is a running total over the driver's life, one per case here. It is not set back
    // between drags.
    EXPECT_EQ(drags.Finished(), 4);
}

TEST_F(DragDriverTest, QueuedDragsFollowOneAnotherAndArrowKeysMakeTheSame) {
    drags.Queue(SwipeDirection::Right);
    drags.Queue(SwipeDirection::Back);
    // Two drags of three frames take six; eight leaves two to spare. If the second drag replaced
    // the first or merged with it, the total would stay at 1.
    runtime.StepFrames(8, 1.0f / 60);
    EXPECT_EQ(drags.Finished(), 2);
    EXPECT_TRUE(drags.Idle());

    // Keys come in as the window's key events do.
    const struct {
        platform::KeyCode key;
        platform::Vector3 direction;
    } keys[] = {
        {platform::KeyCode::RightArrow, {1, 0, 0}},
        {platform::KeyCode::LeftArrow, {-1, 0, 0}},
        {platform::KeyCode::UpArrow, {0, 0, 1}},
        {platform::KeyCode::DownArrow, {0, 0, -1}},
    };
    for (const auto& k : keys) {
        samples.clear();
        input().PushKey(k.key, true);
        runtime.StepFrames(1, 1.0f / 60);
        // The key is down for one frame and then let go, and the drag still runs to its end in the
        // six frames that follow.
        input().PushKey(k.key, false);
        runtime.StepFrames(6, 1.0f / 60);
        std::optional<platform::Vector3> seen = SwipeSeen();
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(*seen, k.direction);
    }
    // Two queued drags and four from keys: the total goes on from the first half of the test.
    EXPECT_EQ(drags.Finished(), 6);
    // A held key makes one drag.
    input().PushKey(platform::KeyCode::RightArrow, true);
    // The key is never released, so a drag per frame, or a new one as soon as the last ended,
    // would push the total beyond 7 within these 20 frames.
    runtime.StepFrames(20, 1.0f / 60);
    EXPECT_EQ(drags.Finished(), 7);
}

TEST_F(DragDriverTest, TheWindowsArrowKeysDragThePointerAndEscapeIsTheBackKey) {
    WindowInputState state;
    platform::gfx::WindowEvent key;
    key.type = platform::gfx::WindowEventType::KeyDown;
    key.key = "up";  // as the window names the up arrow
    ApplyWindowEvent(key, runtime, input(), state);
    runtime.StepFrames(1, 1.0f / 60);
    key.type = platform::gfx::WindowEventType::KeyUp;
    ApplyWindowEvent(key, runtime, input(), state);
    runtime.StepFrames(6, 1.0f / 60);
    std::optional<platform::Vector3> seen = SwipeSeen();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, platform::Vector3(0, 0, 1));

    bool back = false;
    // The key counts as down in the frame it was pressed, so the flag is kept once it has been
    // seen. The callback holds a reference to the local, which is fine as long as the runtime
    // takes no steps after this test's scope ends.
    runtime.AddFrameCallback([&] { back = back || input().backKeyDown(); });
    key.type = platform::gfx::WindowEventType::KeyDown;
    key.key = "escape";
    ApplyWindowEvent(key, runtime, input(), state);
    runtime.StepFrames(2, 1.0f / 60);
    EXPECT_TRUE(back);
    // Still the one drag from the up arrow: escape must not start another.
    EXPECT_EQ(drags.Finished(), 1);
}

TEST_F(DragDriverTest, ADragStartsBesideUiThatCoversTheCentreAndATapPressesWhereItIsAimed) {
    // UI over the middle band of the screen.
    input().SetPointerOverUiQuery([](platform::Vector2 p) { return p.y > 400 && p.y < 560; });
    // The centre of the 960 high screen is y 480, inside the covered band, so the driver has to
    // pick another start. A press on UI would go to the UI and not to the game.
    drags.Queue(SwipeDirection::Forward);
    runtime.StepFrames(5, 1.0f / 60);
    ASSERT_TRUE(SwipeSeen().has_value());
    for (const Sample& s : samples)
        if (s.held) {
            // The check stops after the first held sample because just the start has to be clear
            // of the UI; the move may end anywhere.
            EXPECT_FALSE(s.position.y > 400 && s.position.y < 560);
            break;
        }

    samples.clear();
    // The point lies above the band. A tap has no move, so it is held for one frame where a drag
    // is held for two.
    drags.QueueTap({120, 700});
    runtime.StepFrames(4, 1.0f / 60);
    int held = 0;
    for (const Sample& s : samples)
        if (s.held) {
            ++held;
            EXPECT_EQ(s.position, platform::Vector2(120, 700));
        }
    EXPECT_EQ(held, 1);
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every tile node of a template, in document order.
std::vector<const Json*> TileNodes(const Json& root) {
    // The result points into root, so the parsed document has to outlive it and stay unchanged.
    // Children are read in array order, which lets the caller match them with the grid by index.
    std::vector<const Json*> out;
    for (const Json& child : root["children"])
        if (child["name"] == "Tiles")
            for (const Json& tile : child["children"]) out.push_back(&tile);
    return out;
}

TEST(LevelTemplates, EveryLevelFileBecomesATemplateWithItsTilesAtTheirExactPositions) {
    const std::vector<fs::path> files = tessary::tools::LevelFile::ListFolder(kContent / "levels");
    // A lower bound, so that a wrong or empty folder fails here and does not pass with a loop that
    // never runs.
    ASSERT_GE(files.size(), 40u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const tessary::tools::LevelGrid grid = tessary::tools::LevelFile::Load(file);
        const Json doc = Json::parse(LevelTemplateJson(grid));
        // An ASSERT, because the lines below read this component's fields. On a const Json,
        // operator[] does not add a missing key; reading one is undefined behaviour.
        ASSERT_EQ(doc["components"][0]["type"], "Tessary.Core.Level");
        const Json& level = doc["components"][0]["fields"];
        EXPECT_EQ(level["generateRandomItems"], grid.generateRandomItems);
        EXPECT_EQ(level["fitCameraHorizontally"], grid.fitCameraHorizontally);
        EXPECT_EQ(level["configLink"]["Path"], "Configs/LevelConfig");
        EXPECT_EQ(level["xBlocks"], grid.columns);
        EXPECT_EQ(level["yBlocks"], grid.rows);

        // The start point holds the skin owner the level refers to.
        const Json& start = doc["children"][0];
        ASSERT_EQ(start["name"], "Start");
        EXPECT_EQ(start["transform"]["position"], Json::array({grid.start.x, grid.start.y, grid.start.z}));
        // Links between parts of a template are by id: the level's "$ref" has to repeat the id of
        // the component it means, here the first one on the start point.
        EXPECT_EQ(start["components"][0]["id"], level["skinOwnerBehaviour"]["$ref"]);

        const std::vector<const Json*> tiles = TileNodes(doc);
        ASSERT_EQ(tiles.size(), grid.tiles.size());
        // Tile i of the template has to be tile i of the grid, so the templates must keep the
        // grid's order. The size check above keeps both indexes in range.
        for (size_t i = 0; i < tiles.size(); ++i) {
            const Json& node = *tiles[i];
            const auto& tile = grid.tiles[i];
            // Written as the exact floats (read back as the same floats).
            const Json& p = node["transform"]["position"];
            EXPECT_EQ(p[0].get<float>(), tile.position.x);
            EXPECT_EQ(p[1].get<float>(), tile.position.y);
            EXPECT_EQ(p[2].get<float>(), tile.position.z);
            // The block component is found by its place, third in the list; reordering a tile's
            // components in the template breaks this test.
            const Json& block = node["components"][2]["fields"];
            EXPECT_EQ(block["isUntouchable"], tile.isUntouchable);
            EXPECT_EQ(block["isEdgeBlock"], tile.isEdgeBlock);
            // Flat tiles carry a hidden gift marker; raised ones none.
            EXPECT_EQ(node["children"].size(), tile.isUntouchable ? 0u : 1u);
            if (!tile.isUntouchable) {
                EXPECT_EQ(node["children"][0]["active"], false);
                // The marker is tied to its tile by id too. It starts inactive, so it is not shown
                // until something turns it on.
                EXPECT_EQ(block["content"]["$ref"], node["children"][0]["id"]);
            }
        }
    }
}

TEST(LevelTemplates, TheCatalogGetsOneTemplatePerLevelFileAndTheShellPlaysThemInFileOrder) {
    auto catalog = testsupport::ShippedCatalog();
    const std::vector<std::string> added = AddLevelTemplates(*catalog, kContent / "levels");
    // Compared with the folder's listing, so a shipped level file that was left out as broken
    // fails here.
    ASSERT_EQ(added.size(), tessary::tools::LevelFile::ListFolder(kContent / "levels").size());
    EXPECT_EQ(added.front(), "Levels/level_01");
    for (const std::string& address : added) {
        const platform::AssetEntry* entry = catalog->Find(address);
        ASSERT_NE(entry, nullptr) << address;
        EXPECT_EQ(entry->kind, platform::AssetKind::Template);
        // No text is held: the document is made from the level's grid when the level is loaded,
        // and it is the document of that file.
        EXPECT_FALSE(entry->content.has_value());
        // The document is called as a function below, so it has to be set.
        ASSERT_TRUE(entry->document) << address;
        // Turns an address back into its file: "Levels/level_01" without "Levels/" is "level_01",
        // which gives level_01.json.
        const fs::path file = kContent / "levels" / (address.substr(std::string("Levels/").size()) + ".json");
        EXPECT_EQ(entry->document(), Json::parse(LevelTemplateJson(tessary::tools::LevelFile::Load(file))));
    }

    const Json config = Json::parse(Slurp(kContent / "game" / "configs" / "hyper_casual_config.json"));
    std::vector<std::string> listed;
    for (const Json& link : config["levels"]) listed.push_back(link["Path"]);
    // The order counts as well as the names. A level file added without a matching entry in the
    // game's config, or listed in another place, fails here.
    EXPECT_EQ(listed, added);

    // A broken level file is left out with an error; the others still come.
    const testsupport::TempFolder scratch("tessary-levels");
    // The copy's new name shows that the address comes from the file's name: a.json becomes
    // "Levels/a", whatever the level was called before.
    fs::copy_file(kContent / "levels" / "level_01.json", scratch / "a.json", fs::copy_options::overwrite_existing);
    // This is valid JSON, so the file is refused for what it says as a level and not for its
    // syntax.
    std::ofstream(scratch / "b.json") << "{\"rows\": [\"..\", \"S#S\"]}";
    platform::AssetCatalog other;
    platform::ScopedLogCapture log;
    // The good file's address alone is returned, and the single error below belongs to b.json.
    EXPECT_EQ(AddLevelTemplates(other, scratch), std::vector<std::string>{"Levels/a"});
    ASSERT_EQ(log.Sink().Messages(platform::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Sink().Messages(platform::LogLevel::Error)[0].find("b.json is left out"), std::string::npos);
}

// The same autoplay in the window (run on a virtual display by the xvfb test).
TEST(AppWindow, AutoplayPlaysTwoLevelsInTheWindowAndCloses) {
    if (!DisplayAvailable()) {
        if (std::getenv("TESSARY_REQUIRE_DISPLAY")) FAIL() << "no display, but one was required";
        GTEST_SKIP() << "no display";
    }
    const testsupport::TempFolder dir("tessary-window-autoplay");
    const std::string cmd = std::string("'") + TESSARY_BINARY + "' --autoplay --levels 2 --data-dir '" +
                            (dir / "D").string() + "' >/dev/null 2>'" + (dir / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    const std::string err = Slurp(dir / "err");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    // A run that fell back to headless could complete both levels too, so its message has to be
    // absent for this to count as a window test.
    EXPECT_EQ(err.find("running headless"), std::string::npos) << err;
    EXPECT_NE(err.find("Autoplay: 2 levels completed; closing"), std::string::npos) << err;
}

// From level 17 on an interstitial is drawn over the game as a level begins: the autoplay waits it out
// (a swipe under it was lost, and the plan played without it left level 18 where nothing finishes it).
TEST(AppWindow, AutoplayWaitsOutTheInterstitialsDrawnOverTheGame) {
    if (!DisplayAvailable()) {
        if (std::getenv("TESSARY_REQUIRE_DISPLAY")) FAIL() << "no display, but one was required";
        GTEST_SKIP() << "no display";
    }
    const testsupport::TempFolder dir("tessary-window-ads");
    const std::string data = (dir / "D").string();
    // Plays the first 16 levels without a window into the same data folder. The progress saved
    // there makes the window run below begin at level 17, so its two levels are 17 and 18.
    const std::string ahead = std::string("'") + TESSARY_BINARY + "' --headless --autoplay --levels 16 --data-dir '" +
                              data + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(ahead.c_str()), 0);
    const std::string cmd = std::string("'") + TESSARY_BINARY + "' --autoplay --levels 2 --data-dir '" + data +
                            "' >/dev/null 2>'" + (dir / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    const std::string err = Slurp(dir / "err");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    // Proves that an ad did appear in this run. Without one, finishing level 18 would say nothing
    // about waiting.
    EXPECT_NE(err.find("Simulated ad on screen: interstitial"), std::string::npos) << err;
    EXPECT_NE(err.find("Autoplay: level 18 completed"), std::string::npos) << err;
    EXPECT_EQ(err.find("cannot be solved"), std::string::npos) << err;
}

}  // namespace
