/*
 * Checks how a level puts gift markers on its flat tiles and how the saved "Displayed" value
 * limits that to one placement per completed level. PlaceGifts takes the level number, the gift
 * interval and a weighted list of counts, and returns the tiles it marked. It sets "Displayed" to
 * 1 even when the level earns no gift, and ResetGiftDisplay sets it back to 0. The tests share the
 * global preferences, kept in a temporary folder, so one that needs gifts must start from 0.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "game/puzzle/Block.h"
#include "game/puzzle/Level.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/TempFolder.h"

using namespace tessary::core;
using platform::GameObject;
using platform::Vector3;
namespace prefs = platform::prefs;

namespace {

// A level of three flat tiles and one raised one, each flat tile with a hidden gift marker.
class GiftTest : public ::testing::Test {
protected:
    // The fixed seed makes the draws repeatable. CollectBlocks comes last, once all tiles exist
    // with their flags and markers set.
    void SetUp() override {
        platform::SharedRandom().Seed(7);
        GameObject* root = GameObject::Create("level");
        level = root->AddComponent<Level>();
        level->generateRandomItems = true;
        for (int i = 0; i < 4; ++i) {
            GameObject* go = GameObject::Create("tile", &root->transform());
            go->transform().SetPosition(Vector3(0.5f * i, 0, 0));
            Block* b = go->AddComponent<Block>();
            b->isUntouchable = i == 3;
            if (!b->isUntouchable) {
                b->content = GameObject::Create("marker", &go->transform());
                b->content->SetActive(false);
            }
        }
        level->CollectBlocks();
    }
    static int Displayed() { return prefs::Prefs::GetInt("Displayed"); }
    // Counts a tile only if it is flagged and its marker is really visible, so a flag without a
    // shown marker makes the count differ.
    int GiftsShown() const {
        int n = 0;
        for (Block* b : level->Blocks())
            if (b->HasContent() && b->Content()->activeSelf()) ++n;
        return n;
    }

    platform::Runtime runtime;
    testsupport::TempPrefs store{"puzzle-gifts"};
    // Refers into store, so store must be declared first.
    const std::filesystem::path& folder = store.folder();
    Level* level = nullptr;
    // Each pair is a gift count and its weight: 2 with weight 1, 4 with weight 3, so a 4 comes up
    // in three of four draws.
    const std::vector<ChancePair> chances{{2, 1}, {4, 3}};
};

TEST_F(GiftTest, GiftLevels) {
    struct Case {
        int level, every;
        bool gifts;
    };
    // A gift level is a multiple of the interval, whatever the sign: 6 and -3 match. An interval
    // of 0 means no gifts. INT_MIN % -1 overflows in C++, so that pair needs an answer without the
    // plain remainder.
    const Case cases[] = {{3, 3, true}, {6, 3, true}, {1, 3, false}, {4, 3, false}, {3, 0, false},
                          {5, -1, true}, {6, -3, true}, {INT_MIN, -1, true}};
    for (const Case& c : cases) EXPECT_EQ(Level::IsGiftLevel(c.level, c.every), c.gifts) << c.level << " " << c.every;
}

TEST_F(GiftTest, ADrawLargerThanTheTilesMarksEveryFlatTileOnce) {
    // With weights 1 and 3, draw until a 4 comes up; it marks all three flat tiles.
    bool sawAll = false;
    for (int attempt = 0; attempt < 20 && !sawAll; ++attempt) {
        // Undoes the last attempt. With old flags the count would be wrong, and with "Displayed"
        // at 1 no gifts would be placed.
        for (Block* b : level->Blocks()) b->SetItemWithContent(false);
        prefs::Prefs::SetInt("Displayed", 0);
        const auto gifted = level->PlaceGifts(3, 3, chances);
        // A draw of 4 is cut to the three flat tiles, so the size is 2 or 3 and never 4.
        EXPECT_TRUE(gifted.size() == 2 || gifted.size() == 3) << gifted.size();
        EXPECT_EQ(GiftsShown(), static_cast<int>(gifted.size()));
        for (Block* b : gifted) EXPECT_FALSE(b->IsUntouchable());
        EXPECT_EQ(Displayed(), 1);
        sawAll = gifted.size() == 3;
    }
    EXPECT_TRUE(sawAll);
}

TEST_F(GiftTest, DisplayedStopsNewGiftsUntilACompletion) {
    // Level 1 is no gift level, yet it already sets "Displayed" to 1. The later calls, including
    // the one for level 3, find it set.
    for (int n : {1, 2, 4}) {
        EXPECT_TRUE(level->PlaceGifts(n, 3, chances).empty());
        EXPECT_EQ(Displayed(), 1);
    }
    EXPECT_TRUE(level->PlaceGifts(3, 3, chances).empty());  // a restart: "Displayed" already 1
    EXPECT_EQ(GiftsShown(), 0);
    Level::ResetGiftDisplay();
    EXPECT_FALSE(level->PlaceGifts(3, 3, chances).empty());
    // Saved with the store.
    prefs::Prefs::Use(std::make_shared<prefs::PreferenceStore>(folder));
    // The new store reads from the folder, so the 1 must have been written by PlaceGifts itself.
    EXPECT_EQ(Displayed(), 1);
}

// The reset after a completion is not a write of its own: the completed level's save was written
// just before, and the next level's gift placement writes the store.
TEST_F(GiftTest, ResettingTheDisplayIsWrittenWithTheNextPlacement) {
    prefs::Prefs::SetInt("Displayed", 1);
    ASSERT_TRUE(prefs::Prefs::Save());
    Level::ResetGiftDisplay();
    EXPECT_EQ(Displayed(), 0);
    EXPECT_TRUE(prefs::Prefs::Current().IsDirty());
    EXPECT_EQ(prefs::PreferenceStore(folder).GetInt("Displayed"), 1);  // on disk: not written yet
    EXPECT_FALSE(level->PlaceGifts(3, 3, chances).empty());
    // Not dirty any more: the placement saved the store, and the pending reset went with it.
    EXPECT_FALSE(prefs::Prefs::Current().IsDirty());
    EXPECT_EQ(prefs::PreferenceStore(folder).GetInt("Displayed"), 1);
    // A count that is 0 already is left alone.
    prefs::Prefs::SetInt("Displayed", 0);
    ASSERT_TRUE(prefs::Prefs::Save());
    Level::ResetGiftDisplay();
    EXPECT_FALSE(prefs::Prefs::Current().IsDirty());
}

TEST_F(GiftTest, NoGiftsWithoutTheSwitchOrWithoutAnyLevelDivisor) {
    EXPECT_TRUE(level->PlaceGifts(3, 0, chances).empty());
    EXPECT_EQ(Displayed(), 1);
    Level::ResetGiftDisplay();
    level->generateRandomItems = false;
    EXPECT_TRUE(level->PlaceGifts(3, 3, chances).empty());
    // With the switch off the call leaves "Displayed" alone, unlike the interval of 0 above. It
    // stays 0, so the next call is empty because of its list and not because gifts were already
    // shown.
    EXPECT_EQ(Displayed(), 0);
    level->generateRandomItems = true;
    EXPECT_TRUE(level->PlaceGifts(3, 3, {}).empty());  // an empty chance list: no gifts
}

TEST_F(GiftTest, ColouringAGiftTileHidesItsMarkerOnce) {
    prefs::Prefs::SetInt("Displayed", 0);
    // Interval 1 makes every level a gift level, and the single pair always draws one gift, so the
    // loop below finds exactly one tile.
    level->PlaceGifts(1, 1, {{1, 1}});
    Block* gift = nullptr;
    for (Block* b : level->Blocks())
        if (b->HasContent()) gift = b;
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->Content()->activeSelf());
    EXPECT_TRUE(gift->TryMarkProcessed(platform::Color(1, 0, 0, 1)));
    EXPECT_FALSE(gift->Content()->activeSelf());
    // A tile can be processed once; a second colour is refused, even though it differs from the
    // first.
    EXPECT_FALSE(gift->TryMarkProcessed(platform::Color(0, 1, 0, 1)));
}

}  // namespace
