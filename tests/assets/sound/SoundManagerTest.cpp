// The sound module on real clips from the content folder, mixed into the silent sink: one clip per
// frame, loops and their pool, mute switches, vibration, and the state kept in the save.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/save/Json.h"
#include "assets/save/SaveStorageManager.h"
#include "assets/links/AudioClipLink.h"
#include "assets/links/LinkTypes.h"
#include "assets/sound/DecodedAudioClip.h"
#include "assets/sound/SoundManager.h"
#include "assets/sound/SoundTypes.h"
#include "kernel/promises/Promise.h"
#include "platform/assets/AssetSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Vibration.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/TempFolder.h"

using platform::LogLevel;
using vantor::core::PromiseState;
using vantor::core::SaveStorageManager;
using namespace vantor::sound;

namespace {

// Sixty frames a second: ten steps cover about 0.167 s of sound, thirty cover 0.5 s. The frame
// counts in the tests are chosen against clip lengths on this basis.
constexpr float kFrame = 1.0f / 60.0f;

// A second call with the same name gives a clip the module treats as a different one, which
// ConfigSetsThePoolSizes relies on.
std::shared_ptr<platform::AudioClip> LoadClip(const std::string& name) {
    return platform::AudioClip::LoadWav(std::filesystem::path(TESSARY_SOURCE_DIR) / "content" / "sounds" / (name + ".wav"));
}

// Sum of absolute sample values: exact for one mix, doubled when a clip starts twice together.
double Energy(const platform::SilentAudioSink& sink) {
    double sum = 0;
    // Samples swing to both sides of zero, so a plain sum would largely cancel out.
    for (float s : sink.samples()) sum += std::fabs(s);
    return sum;
}

class SoundModule : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSoundTypes();
        runtime.Boot();
        // The vibration count is shared by the whole process; without the reset, calls from an
        // earlier test would be counted in this one.
        platform::Vibration::ResetCount();
    }

    // A storage reading the store, and a started module on it (as at every start of the app).
    SoundManager* Start() {
        // Replaces and destroys the previous storage, so an earlier module has to be ended with
        // Quit first. The returned pointer is not owned by the caller.
        storage = std::make_unique<SaveStorageManager>();
        storage->Init();
        SoundManager* manager = SoundManager::Create(&audio);
        // The storage must be attached before Init, which takes the saved switches from it.
        manager->SetStorage(storage.get());
        // The promise has to be resolved already, with no frame stepped in between, since the
        // tests use the channels straight after this.
        EXPECT_EQ(manager->Init()->CurrentState(), PromiseState::Resolved);
        log->Clear();  // what the storage said on reading the store
        return manager;
    }
    // Writes the save and ends the module, as a quit does.
    void Quit(SoundManager* manager) {
        // Writing comes before Unload because the storage asks the live module for its record
        // while writing.
        storage->WriteSaveToDisk();
        manager->Unload();
        runtime.Step(kFrame);
    }
    // Looks up the sound record in the stored save and returns null when there is none. Using
    // ordered_json keeps the written key order, so a test can compare the dump as exact text.
    nlohmann::ordered_json SavedState() {
        auto container = nlohmann::ordered_json::parse(
            vantor::core::Json::Decompress(platform::prefs::Prefs::GetString("default_save")));
        // On a const JSON object operator[] needs the key to exist, so contains is asked first and
        // items without a record are skipped.
        for (const auto& item : container["items"])
            if (item.contains("item") && item["item"]["$type"] == "Vantor.Sound.SoundManagerState, Vantor.Sound")
                return item["item"];
        return nullptr;
    }
    platform::SilentAudioSink& sink() { return *audio.silentSink(); }

    platform::ScopedLogCapture log;
    // The tests create their clips with the same 1 channel and 22050 rate, so those clips match
    // the output format.
    platform::AudioSystem audio{platform::AudioOutputMode::Silent, 22050, 1};  // outlives the runtime
    std::unique_ptr<SaveStorageManager> storage;  // outlives the modules on the runtime's objects
    platform::Runtime runtime;
    testsupport::TempPrefs tempPrefs{"sound-test"};
    const std::filesystem::path& folder = tempPrefs.folder();
    std::shared_ptr<platform::AudioClip> click = LoadClip("button_click");
    std::shared_ptr<platform::AudioClip> paint = LoadClip("tile_paint");
};

TEST_F(SoundModule, StartBuildsBothChannelsWithPooledAndOneShotSources) {
    SoundManager* manager = Start();
    ASSERT_EQ(manager->channels.size(), 2u);
    for (SoundType type : {SoundType::SFX, SoundType::Music}) {
        SoundManager::SoundChannel* channel = manager->Channel(type);
        ASSERT_NE(channel, nullptr);
        // No config is attached here, so the pool starts at the default 3 and may grow to the
        // default 10.
        EXPECT_EQ(channel->players.size(), 3u);
        EXPECT_EQ(channel->maxActivePlayerCount, 10);
        EXPECT_EQ(channel->hostObject, manager->gameObject());
        ASSERT_NE(channel->oneShotPlayer, nullptr);
        EXPECT_FALSE(channel->oneShotPlayer->loop());
        // A spatial blend of 0 makes the source fully 2D, so distance to a listener does not
        // change its loudness.
        EXPECT_EQ(channel->oneShotPlayer->spatialBlend(), 0.0f);
        EXPECT_EQ(channel->oneShotPlayer->rolloffMode(), platform::AudioRolloffMode::Linear);
        EXPECT_FALSE(manager->IsMuted(type));
    }
    // Two channels with three pooled sources and one one-shot source each: 2 * (3 + 1) = 8, all on
    // one object.
    EXPECT_EQ(manager->gameObject()->GetComponents<platform::AudioSource>().size(), 8u);
    EXPECT_EQ(manager->gameObject()->name(), "SoundManager");

    // The first-run state lists Music, then SFX; vibration on.
    const auto& state = manager->State();
    // MuteTable and other tests index this list directly, with 0 as Music and 1 as SFX, so the
    // order matters beyond this test.
    ASSERT_EQ(state->statesByType.size(), 2u);
    EXPECT_EQ(state->statesByType[0].type, SoundType::Music);
    EXPECT_EQ(state->statesByType[1].type, SoundType::SFX);
    EXPECT_TRUE(manager->IsVibrationEnabled());
    EXPECT_EQ(manager->State(), state);

    // Without a scene object there is nowhere to put the sources.
    SoundManager loose(audio);
    EXPECT_THROW(loose.Init(), platform::InvalidOperationException);
}

TEST_F(SoundModule, AClipStartsOncePerFrameHoweverOftenItIsAskedFor) {
    SoundManager* manager = Start();
    // Reference: the click alone.
    manager->PlayOnce(click, SoundType::SFX);
    runtime.StepFrames(10, kFrame);
    // The energy of a single click, used as the yardstick below. Ten frames are enough for the
    // clip to finish; a cut-off click would make the comparison meaningless.
    const double once = Energy(sink());
    ASSERT_GT(once, 0.0);
    EXPECT_NEAR(sink().NonSilentSeconds(), click->length(), 0.01);

    sink().Clear();
    // Four requests in one frame must give one start. The first wins, and the rule spans both
    // channels and both play methods.
    manager->PlayOnce(click, SoundType::SFX);
    manager->PlayOnce(click, SoundType::SFX);
    manager->PlayOnce(click, SoundType::Music);  // the other channel, still the same clip this frame
    manager->PlayOncePitched(click, 2.0f);
    EXPECT_EQ(manager->Channel(SoundType::SFX)->oneShotPlayer->pitch(), 1.0f);  // skipped: pitch untouched
    runtime.StepFrames(10, kFrame);
    // The tolerance is 0.01 percent, while a second simultaneous start would roughly double the
    // sum, so even one extra start fails.
    EXPECT_NEAR(Energy(sink()), once, once * 1e-4);

    // Another clip in the same frame still plays; in the next frame the click plays again.
    sink().Clear();
    manager->PlayOnce(click, SoundType::SFX);
    manager->PlayOnce(paint, SoundType::SFX);
    EXPECT_EQ(manager->clipsPlayedCurrentFrame.size(), 2u);
    // A new frame empties the slots but keeps the vector's size, so later frames reuse them and
    // the list grows only when a frame plays more different clips than before.
    runtime.Step(kFrame);
    EXPECT_TRUE(manager->clipsPlayedCurrentFrame[0] == nullptr && manager->clipsPlayedCurrentFrame[1] == nullptr);
    manager->PlayOnce(click, SoundType::SFX);
    EXPECT_EQ(manager->clipsPlayedCurrentFrame[0], click);  // the first cleared slot is reused
    EXPECT_EQ(manager->clipsPlayedCurrentFrame.size(), 2u);
    runtime.StepFrames(10, kFrame);
    // Two clicks one frame apart plus the paint clip: the rule limits starts within a frame, not
    // overlap between frames.
    EXPECT_GT(Energy(sink()), once * 1.5);

    // No clip: nothing, silently.
    manager->PlayOnce(nullptr, SoundType::SFX);
    manager->PlayOncePitched(nullptr, 2.0f);
    EXPECT_TRUE(log->Messages().empty()) << ::testing::PrintToString(log->Messages());
}

TEST_F(SoundModule, PitchedOneShotBendsTheSharedSourceUntilTheNextPlayOnce) {
    SoundManager* manager = Start();
    auto* oneShot = manager->Channel(SoundType::SFX)->oneShotPlayer;
    manager->PlayOncePitched(paint, 2.0f, 0.5f);
    EXPECT_EQ(oneShot->pitch(), 2.0f);
    // Twelve frames are 0.2 s, enough for the clip to finish at double pitch.
    runtime.StepFrames(12, kFrame);
    // At double pitch the clip lasts half as long.
    EXPECT_NEAR(sink().NonSilentSeconds(), paint->length() / 2.0f, 0.01);
    manager->PlayOnce(click, SoundType::SFX);
    // Pitch belongs to the source that the channel's one-shots share, so PlayOnce has to set it
    // back to 1 or the click would be bent too.
    EXPECT_EQ(oneShot->pitch(), 1.0f);
}

TEST_F(SoundModule, LoopsUseThePoolUpToItsCap) {
    SoundManager* manager = Start();
    auto* channel = manager->Channel(SoundType::Music);
    std::vector<std::shared_ptr<platform::AudioClip>> clips;
    // Eleven separate clip objects with the same samples. Loops are tracked by clip, so repeating
    // one object would be refused as already playing and never fill the pool.
    for (int i = 0; i < 11; ++i)
        clips.push_back(platform::AudioClip::Create("loop" + std::to_string(i), 1, 22050, paint->data()));
    // The first three loops take the sources made at start and the other seven make the pool grow
    // to its cap of 10.
    for (int i = 0; i < 10; ++i) manager->PlayLoop(clips[i], SoundType::Music, 0.5f);
    EXPECT_EQ(channel->players.size(), 10u);
    EXPECT_EQ(channel->activeLoops.size(), 10u);
    for (auto* player : channel->players) {
        EXPECT_TRUE(player->isPlaying());
        EXPECT_TRUE(player->loop());
        EXPECT_EQ(player->volume(), 0.5f);
    }
    EXPECT_TRUE(log->Messages().empty()) << ::testing::PrintToString(log->Messages());

    manager->PlayLoop(clips[10], SoundType::Music);
    // One refused request logs this warning twice, and the test pins both. No entry may stay
    // behind for the refused clip.
    EXPECT_EQ(log->Messages(LogLevel::Warning),
              (std::vector<std::string>{"Can't get free audio player! Players count: 10!",
                                        "Can't get free audio player! Players count: 10!"}));
    EXPECT_FALSE(channel->activeLoops.contains(clips[10]));
    EXPECT_EQ(channel->players.size(), 10u);

    // The other channel has its own pool.
    manager->PlayLoop(clips[10], SoundType::SFX);
    EXPECT_TRUE(manager->Channel(SoundType::SFX)->activeLoops.contains(clips[10]));
    manager->StopLoop(clips[10], SoundType::SFX);

    // Stopping one frees its source for the next loop.
    platform::AudioSource* freed = channel->activeLoops.at(clips[3]);
    manager->StopLoop(clips[3], SoundType::Music);
    EXPECT_FALSE(freed->isPlaying());
    manager->PlayLoop(clips[10], SoundType::Music);
    // The other nine sources are still busy, so the one just freed is the only one the new loop
    // can get.
    EXPECT_EQ(channel->activeLoops.at(clips[10]), freed);
    EXPECT_EQ(freed->clip(), clips[10]);

    // Loops run on over many frames (far longer than the clip).
    runtime.StepFrames(30, kFrame);
    EXPECT_TRUE(freed->isPlaying());
    EXPECT_GT(sink().NonSilentSeconds(), 0.45f);
}

TEST_F(SoundModule, LoopMessagesForRunningAndMissingClips) {
    SoundManager* manager = Start();
    manager->PlayLoop(paint, SoundType::SFX);
    platform::AudioSource* player = manager->Channel(SoundType::SFX)->activeLoops.at(paint);
    // Moves playback away from the start, so a restarted loop would show up as a changed position.
    runtime.StepFrames(3, kFrame);
    const float position = player->time();
    manager->PlayLoop(paint, SoundType::SFX, 0.1f);
    EXPECT_EQ(log->Messages(LogLevel::Warning), (std::vector<std::string>{"Clip tile_paint (AudioClip) already playing!"}));
    EXPECT_EQ(player->time(), position);  // the running loop is left alone
    // The refused call asked for volume 0.1; the loop keeps the volume 1 it started with, so none
    // of the second request is applied.
    EXPECT_EQ(player->volume(), 1.0f);

    manager->PlayLoop(nullptr, SoundType::SFX);
    manager->StopLoop(nullptr, SoundType::SFX);
    EXPECT_EQ(log->Messages(LogLevel::Error),
              (std::vector<std::string>{"Trying to play null audio clip!", "Trying to play null audio clip!"}));
    // Stopping a clip that does not loop there: nothing.
    manager->StopLoop(click, SoundType::SFX);
    manager->StopLoop(paint, SoundType::Music);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(SoundModule, MutedChannelsPlaySilentlyAndBecomeAudibleWhenUnmuted) {
    SoundManager* manager = Start();
    // Muting does not block playback: sources still start and advance, and only their output is
    // silent. That is why the loop can be heard later without another PlayLoop.
    manager->SetMuted(true, SoundType::Music);
    manager->PlayLoop(paint, SoundType::Music);
    manager->PlayOnce(click, SoundType::Music);
    runtime.StepFrames(10, kFrame);
    EXPECT_EQ(sink().Peak(), 0.0f);
    platform::AudioSource* player = manager->Channel(SoundType::Music)->activeLoops.at(paint);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(player->mute());

    // SFX stays audible.
    manager->PlayOnce(click, SoundType::SFX);
    runtime.StepFrames(10, kFrame);
    // Music is still muted, so any sound in the sink must come from the SFX click.
    EXPECT_GT(sink().Peak(), 0.0f);

    // Drops the click's samples so that the next check measures only what is heard after unmuting.
    sink().Clear();
    manager->SetMuted(false, SoundType::Music);
    runtime.StepFrames(10, kFrame);
    EXPECT_GT(sink().NonSilentSeconds(), 0.1f);

    // Sources added to a muted channel start muted.
    manager->SetMuted(true, SoundType::SFX);
    // Three sources exist already, so the fourth and fifth loops create theirs while the channel
    // is muted. Index 4 is the last of these.
    for (int i = 0; i < 5; ++i)
        manager->PlayLoop(platform::AudioClip::Create("l" + std::to_string(i), 1, 22050, paint->data()), SoundType::SFX);
    ASSERT_EQ(manager->Channel(SoundType::SFX)->players.size(), 5u);
    EXPECT_TRUE(manager->Channel(SoundType::SFX)->players[4]->mute());
}

TEST_F(SoundModule, MuteTable) {
    struct Case {
        bool music, sfx, all;
    };
    SoundManager* manager = Start();
    // IsMutedAll needs both channels muted: one alone, as in the second and third cases, gives
    // false.
    for (Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        manager->SetMuted(c.music, SoundType::Music);
        manager->SetMuted(c.sfx, SoundType::SFX);
        EXPECT_EQ(manager->IsMuted(SoundType::Music), c.music);
        EXPECT_EQ(manager->IsMuted(SoundType::SFX), c.sfx);
        EXPECT_EQ(manager->IsMutedAll(), c.all) << c.music << c.sfx;
        // These indexes rely on the first-run order of Music, then SFX. The switches must reach
        // the record at once, not only when the save is written.
        EXPECT_EQ(manager->State()->statesByType[0].muted, c.music);
        EXPECT_EQ(manager->State()->statesByType[1].muted, c.sfx);
    }
    // The last case left both channels muted, so this call has something to undo.
    manager->SetMutedAll(false);
    EXPECT_FALSE(manager->IsMuted(SoundType::Music) || manager->IsMuted(SoundType::SFX));
}

TEST_F(SoundModule, SwitchesSurviveARestartThroughTheSave) {
    SoundManager* manager = Start();
    manager->SetMutedAll(true);
    EXPECT_TRUE(manager->IsMutedAll());
    manager->SetVibrationEnabled(false);
    Quit(manager);

    // Compared as exact text, so field order, entry order and the stored numbers are all pinned:
    // Music is 1 and SFX is 0. Changing any of them would alter the stored form.
    EXPECT_EQ(SavedState().dump(),
              R"({"$type":"Vantor.Sound.SoundManagerState, Vantor.Sound","statesByType":[{"type":1,"muted":true},)"
              R"({"type":0,"muted":true}],"enableVibration":false})");

    manager = Start();
    EXPECT_TRUE(manager->IsMuted(SoundType::SFX));
    EXPECT_TRUE(manager->IsMuted(SoundType::Music));
    // The saved switch must reach the audio sources during Init, not just the value IsMuted
    // returns.
    EXPECT_TRUE(manager->Channel(SoundType::Music)->oneShotPlayer->mute());
    EXPECT_FALSE(manager->IsVibrationEnabled());
    manager->Vibrate();
    // A disabled switch swallows the call completely, so the count stays at the 0 set in SetUp.
    EXPECT_EQ(platform::Vibration::Count(), 0);
    manager->SetVibrationEnabled(true);
    manager->Vibrate();
    manager->Vibrate();
    EXPECT_EQ(platform::Vibration::Count(), 2);
}

TEST_F(SoundModule, AStateWithoutAChannelsEntryGainsOneWhenThatChannelIsSwitched) {
    // An older save that lists only Music.
    {
        // Writes the save through a storage with no module attached, so the record reaches disk as
        // given here. The scope ends before Start opens the same store.
        SaveStorageManager writer;
        writer.Init();
        auto old = std::make_shared<SoundManagerState>();
        old->statesByType = {{SoundType::Music, true}};
        writer.Save<SoundManagerState>(old);
        writer.WriteSaveToDisk();
    }
    SoundManager* manager = Start();
    EXPECT_TRUE(manager->IsMuted(SoundType::Music));
    // A channel without an entry counts as not muted.
    EXPECT_FALSE(manager->IsMuted(SoundType::SFX));
    manager->SetMuted(true, SoundType::SFX);
    ASSERT_EQ(manager->State()->statesByType.size(), 2u);
    // The new entry is appended, so the existing Music entry keeps its place at index 0.
    EXPECT_EQ(manager->State()->statesByType[1].type, SoundType::SFX);
    Quit(manager);

    manager = Start();
    EXPECT_TRUE(manager->IsMuted(SoundType::SFX));
    EXPECT_TRUE(manager->IsMutedAll());
}

TEST_F(SoundModule, AnUnknownChannelNumberInTheSaveIsIgnored) {
    {
        SaveStorageManager writer;
        writer.Init();
        auto odd = std::make_shared<SoundManagerState>();
        // The number 5 matches no channel. It stands first so that the valid SFX entry after it
        // shows that reading goes on past the unknown one.
        odd->statesByType = {{static_cast<SoundType>(5), true}, {SoundType::SFX, true}};
        writer.Save<SoundManagerState>(odd);
        writer.WriteSaveToDisk();
    }
    SoundManager* manager = Start();
    EXPECT_TRUE(manager->IsMuted(SoundType::SFX));
    EXPECT_FALSE(manager->IsMuted(SoundType::Music));
    EXPECT_FALSE(manager->IsMuted(static_cast<SoundType>(5)));
    // The unknown entry has no effect on muting but stays in the record.
    EXPECT_EQ(manager->State()->statesByType.size(), 2u);
}

TEST_F(SoundModule, AReadSaveReplacesTheState) {
    SoundManager* manager = Start();
    // A copy of the pointer keeps the old record alive, so a new record cannot land at the same
    // address and make the later comparison fail by chance.
    const auto first = manager->State();
    manager->SetVibrationEnabled(false);
    storage->WriteSaveToDisk();  // asks the module for its record
    const std::string raw = platform::prefs::Prefs::GetString("default_save");
    // Set opposite to the value just saved, so the false seen after loading can only come from the
    // raw save.
    manager->SetVibrationEnabled(true);

    ASSERT_TRUE(storage->LoadRawSave(raw));
    EXPECT_NE(manager->State(), first);
    EXPECT_FALSE(manager->IsVibrationEnabled());

    // A save without the record: the first-run record (Music, SFX, vibration on), not an empty one,
    // so the mute switches are recorded again.
    ASSERT_TRUE(storage->LoadRawSave(SaveStorageManager().GetRawCompressedSave()));
    // Vibration was off just before, so true shows that the default record took over and the old
    // one did not linger.
    EXPECT_TRUE(manager->IsVibrationEnabled());
    const auto reloaded = manager->State();
    ASSERT_EQ(reloaded->statesByType.size(), 2u);
    EXPECT_EQ(reloaded->statesByType[0].type, SoundType::Music);
    EXPECT_EQ(reloaded->statesByType[1].type, SoundType::SFX);
    // Checks that the new record is the one the module writes to: the SFX entry at index 1 changes
    // and no third entry appears.
    manager->SetMuted(true, SoundType::SFX);
    ASSERT_EQ(manager->State()->statesByType.size(), 2u);
    EXPECT_TRUE(manager->State()->statesByType[1].muted);
}

TEST_F(SoundModule, ConfigSetsThePoolSizes) {
    auto config = std::make_shared<SoundManagerConfig>();
    config->startPlayersAmount = 1;
    config->maxActivePlayerCount = 2;
    // Fresh configs still give 10 and 3, the sizes the first test sees with no config attached.
    EXPECT_EQ(SoundManagerConfig().maxActivePlayerCount, 10);
    EXPECT_EQ(SoundManagerConfig().startPlayersAmount, 3);
    // A config link holding the asset.
    struct ConfigLink : vantor::core::ModuleConfigLink {
        std::shared_ptr<vantor::core::ModuleConfig> value;
        bool IsEmpty() const override { return false; }
        std::shared_ptr<vantor::core::ModuleConfig> Value() const override { return value; }
        std::string GetPath() const override { return "Configs/SoundManagerConfig"; }
        vantor::core::IPromisePtr<std::shared_ptr<vantor::core::ModuleConfig>> Load() override {
            // Already resolved, so Init can take the config without waiting for a frame.
            return vantor::core::Promise<std::shared_ptr<vantor::core::ModuleConfig>>::Resolved(value);
        }
        std::shared_ptr<vantor::core::ModuleConfigLink> CopyLink() const override { return nullptr; }
    };
    auto link = std::make_shared<ConfigLink>();
    link->value = config;
    // Done by hand instead of through Start, because the config has to be set before Init builds
    // the pools.
    storage = std::make_unique<SaveStorageManager>();
    storage->Init();
    SoundManager* manager = SoundManager::Create(&audio);
    manager->SetConfig(link);
    manager->SetStorage(storage.get());
    manager->Init();
    EXPECT_EQ(manager->Config(), config);
    auto* channel = manager->Channel(SoundType::SFX);
    EXPECT_EQ(channel->players.size(), 1u);
    manager->PlayLoop(click, SoundType::SFX);
    manager->PlayLoop(paint, SoundType::SFX);
    // A separate clip object with the same file name as click. Click and paint fill the cap of 2,
    // so this third loop gets the two "no free player" warnings; if it counted as click, there
    // would be one "already playing" warning.
    manager->PlayLoop(LoadClip("button_click"), SoundType::SFX);
    EXPECT_EQ(channel->players.size(), 2u);
    EXPECT_EQ(log->Messages(LogLevel::Warning).size(), 2u);
}

TEST_F(SoundModule, LinksLoadTheirClipsFromTheContentAndPlayThroughTheModule) {
    vantor::core::RegisterLinkTypes();
    platform::AssetSystem assets(runtime);  // the shipped content catalog
    InstallAudioClipLoader(assets);
    SoundManager* manager = Start();
    // The lookup below hands out shared pointers, so the raw pointer from Start is exchanged for a
    // shared one to the same component.
    std::shared_ptr<SoundManager> shared =
        std::dynamic_pointer_cast<SoundManager>(manager->gameObject()->SharedComponent(manager));
    // The lookup is static and holds a share of the module, so it must be cleared before the
    // module can go, as happens further down.
    vantor::core::AudioClipLink::SetPlayerLookup([shared] { return shared; });

    // Not loaded yet: both requests wait for the one load and start the clip once.
    vantor::core::AudioClipLink clickLink("Sounds/ButtonClick");
    clickLink.PlayOnce(SoundType::SFX);
    clickLink.PlayOnce(SoundType::SFX);
    // A link that is still loading must not register anything for the frame in which it was asked.
    EXPECT_TRUE(manager->clipsPlayedCurrentFrame.empty());
    for (int i = 0; i < 5 && !clickLink.Loaded(); ++i) runtime.Step(kFrame);
    ASSERT_TRUE(clickLink.Loaded());
    runtime.StepFrames(10, kFrame);
    // Both waiting requests run when the load ends, in the same frame, so the once-per-frame rule
    // merges them into one start. The direct play below gives the energy to compare with.
    const double twiceAsked = Energy(sink());
    sink().Clear();
    manager->PlayOnce(ClipOf(clickLink.Value()), SoundType::SFX);
    runtime.StepFrames(10, kFrame);
    EXPECT_NEAR(twiceAsked, Energy(sink()), Energy(sink()) * 1e-4);
    EXPECT_GT(twiceAsked, 0.0);

    // A loaded link plays in the same call.
    manager->PlayOnce(clickLink, SoundType::SFX);
    // An assert and not an expect, because the next line indexes the list.
    ASSERT_FALSE(manager->clipsPlayedCurrentFrame.empty());
    EXPECT_EQ(manager->clipsPlayedCurrentFrame[0]->name(), "button_click");

    // Loops through links; the clip's text form names the file.
    vantor::core::AudioClipLink paintLink("Sounds/TilePaint");
    paintLink.PlayLoop(SoundType::Music);
    for (int i = 0; i < 5 && !paintLink.Loaded(); ++i) runtime.Step(kFrame);
    manager->PlayLoop(paintLink, SoundType::Music);
    // The warning for the second request also proves that the first one, made before the clip was
    // loaded, did start the loop.
    EXPECT_EQ(log->Messages(LogLevel::Warning), (std::vector<std::string>{"Clip tile_paint (AudioClip) already playing!"}));
    manager->StopLoop(paintLink, SoundType::Music);
    EXPECT_TRUE(manager->Channel(SoundType::Music)->activeLoops.empty());

    // A clip that cannot be loaded: the link reports it, nothing plays.
    log->Clear();
    vantor::core::AudioClipLink missing("Sounds/Missing");
    manager->PlayLoop(missing, SoundType::SFX);
    runtime.StepFrames(3, kFrame);
    EXPECT_TRUE(manager->Channel(SoundType::SFX)->activeLoops.empty());
    // The failed load is logged at Exception level by the link. No Error message means the module
    // was never handed a null clip.
    EXPECT_TRUE(log->Messages(LogLevel::Error).empty());
    EXPECT_FALSE(log->Messages(LogLevel::Exception).empty());

    // The module gone before a load ends: nothing happens.
    vantor::core::AudioClipLink late("Sounds/TilePaint");
    late.Reset();
    // Drops the share held by the lookup, so only the test's own pointer and the game object still
    // keep the module.
    vantor::core::AudioClipLink::SetPlayerLookup(nullptr);
    manager->PlayLoop(late, SoundType::SFX);
    ASSERT_FALSE(late.Loaded());  // still loading when the module goes
    // Gives up the last share outside the scene before Unload, so the module can really be
    // destroyed while the load is pending.
    shared.reset();
    manager->Unload();
    // The load must still complete, and its waiting loop request must cope with the module being
    // gone.
    for (int i = 0; i < 5 && !late.Loaded(); ++i) runtime.Step(kFrame);
    EXPECT_TRUE(late.Loaded());  // the load ended after the module (checked under the sanitizers)
}

}  // namespace
