// The progress tracker over the embedded server: the checksum other installs compare with, the
// total and the sync decision (upload, download, adopt or ignore), increments with their status
// rules and achievement overshoot, claims with every kind of answer, and the pause's save.
#include <gtest/gtest.h>

#include "meta/progress/ProgressTracker.h"
#include "tests/meta/wallet/MetaBackendFixture.h"

namespace {

using namespace metatest;
using namespace qorvane::progresstracker;
using platform::sdk::backend::Json;

// The data of the checksum examples.
ProgressData ExampleData() {
    // The text and checksum tests pin this data byte for byte: one achievement at step 0 with
    // progress 3, and one quest with progress 2 that was completed once. Changing any value here
    // changes the expected JSON, the expected hash and the total of 21 used further down.
    ProgressData data;
    AchievementData achievement;
    achievement.id = "complete_level";
    achievement.steps.push_back({false, 3});
    data.achievements.push_back(achievement);
    QuestData quest;
    quest.id = "multiply_funds";
    quest.progress = 2;
    quest.completedTimesAmount = 1;
    data.quests.push_back(quest);
    return data;
}

TEST(ProgressChecksum, IsTheBase64OfTheMd5OfTheOrderedCompactJson) {
    // This test builds no fixture, so it registers the layers itself before any data is turned
    // into text.
    qorvane::core::RegisterMetaLayer();
    RegisterLayers();
    // Empty lists are written as [] and not left out, with achievements ahead of quests. The hash
    // is taken over this exact text, so two installs agree only if they write it identically.
    EXPECT_EQ(ProgressData{}.ChecksumText(), R"({"achievements":[],"quests":[]})");
    EXPECT_EQ(ProgressData{}.CalculateChecksum(), "vJ+AacOJ3Pcq0ZABko5lug==");
    // Fields at their defaults, such as currentStep 0 and unlockTimestamp 0, are written too, and
    // the key order is fixed. Leaving out a default or reordering a key would keep the meaning but
    // change the hash.
    EXPECT_EQ(
        ExampleData().ChecksumText(),
        R"({"achievements":[{"steps":[{"rewardClaimed":false,"progress":3}],"currentStep":0,"id":"complete_level"}],)"
        R"("quests":[{"unlockTimestamp":0,"id":"multiply_funds","rewardClaimed":false,"progress":2,"completedTimesAmount":1}]})");
    // An MD5 is 16 bytes, which is five groups of three and one byte over, so these checksums have
    // 24 characters and end in "==".
    EXPECT_EQ(ExampleData().CalculateChecksum(), "50TdHi1427pNfyn2c5dW1w==");
    // Base64 padding at every remainder.
    const unsigned char bytes[] = {'f', 'o', 'o', 'b'};
    // The second argument is the number of bytes to encode. One byte gives two characters and
    // "==", two give three and "=", three need no padding, and four start a new group that is
    // padded like a single byte.
    EXPECT_EQ(Base64(bytes, 1), "Zg==");
    EXPECT_EQ(Base64(bytes, 2), "Zm8=");
    EXPECT_EQ(Base64(bytes, 3), "Zm9v");
    EXPECT_EQ(Base64(bytes, 4), "Zm9vYg==");
}

// The tracker's config as title data, quests and achievements of the examples.
std::string TrackerTitleData(bool checkLiveVersion = false, bool examplesOnly = false) {
    // The order matters, because tests index into the local data by it: quests[1] is "q1" and
    // achievements[0] is "complete_level". The two achievements have the same steps and differ in
    // allowOvershoot, so a difference in their results comes from that flag.
    Json config = {
        {"configSyncFrequencySeconds", 0},
        {"checkLiveVersion", checkLiveVersion},
        {"enableDebugLog", true},
        {"quests",
         {{{"id", "multiply_funds"}, {"targetAmount", 5}, {"autoStart", true}, {"reward", 10}},
          {{"id", "q1"}, {"targetAmount", 5}, {"reward", 4}},
          {{"id", "daily"}, {"targetAmount", 2}, {"repeatable", true}, {"cooldownHours", 1}, {"reward", 3}}}},
        {"achievements",
         {{{"id", "complete_level"},
           {"allowOvershoot", true},
           {"steps",
            {{{"reward", 5}, {"startAmount", 0}, {"targetAmount", 10}},
             {{"reward", 7}, {"startAmount", 5}, {"targetAmount", 50}}}}},
          {{"id", "no_overshoot"},
           {"steps",
            {{{"reward", 5}, {"startAmount", 0}, {"targetAmount", 10}},
             {{"reward", 7}, {"startAmount", 5}, {"targetAmount", 50}}}}}}}};
    // Keeps the first quest and the first achievement, the two that ExampleData has records for,
    // so that no other configured item gets a local record at start.
    if (examplesOnly) {
        config["quests"] = Json::array({config["quests"][0]});
        config["achievements"] = Json::array({config["achievements"][0]});
    }
    return config.dump();
}

// The constructor prepares the server but does not start the tracker. A test can therefore replace
// the title data first and then call StartAll, which brings the tracker up with it.
struct TrackerFixture : MetaBackendFixture {
    std::shared_ptr<ProgressTracker> tracker;
    // Kept so that a test can check whether Init really finished within the frames it was given.
    IPromisePtr<> trackerInit;
    ScopedLogCapture logs;

    TrackerFixture() {
        // Comes back as "version" in the uploaded record.
        boot.config->buildNumber = 7;
        syncConfig->enableDebugLog = true;
        Server().SetTitleData("T1", "ProgressTrackerConfig", TrackerTitleData());
        // The server reads the same clock as the client side. Cooldowns set by the server can
        // therefore be compared to the second with what the tracker reports.
        Server().SetClock([this] { return clock->Now().Value(); });
    }
    // Members are destroyed in reverse order, which would take logs away before the tracker.
    // Resetting here lets go of the fixture's reference while logs and everything in the base
    // fixture still exist.
    ~TrackerFixture() { tracker.reset(); }
    // The config asset and the time source are put in place before SetUp and Init, because Init
    // starts the work that reads them.
    void StartTracker() {
        tracker = std::make_shared<ProgressTracker>();
        tracker->configAsset = std::make_shared<ProgressTrackerConfig>();
        tracker->configAsset->enableDebugLog = true;
        tracker->configAsset->configSyncFrequencySeconds = 0;
        // Well past the start-up throttle.
        tracker->realtime = [this] { return 100 + timer->unscaled; };
        tracker->SetUp(&app);
        trackerInit = tracker->Init();
        app.AddReady(tracker);
    }
    // Login comes first, then the wallet, then the tracker, with frames in between so that the
    // embedded server's answers can arrive. When this returns, the first sync has already run, so
    // the throttle is active and a test that wants another sync must call PassThrottle.
    void StartAll() {
        StartLoggedIn();
        StartWallet();
        Frames(10);
        StartTracker();
        Frames(30);
    }
    // Moves past the sync throttle.
    void PassThrottle() { timer->Advance(3.5); }
    // Reads the record straight from the server, past the client, so looking at it does not add to
    // the counted GetProgress calls.
    Json StoredProgress() { return Server().PlayerState(PlayerId(), "progress"); }
};

TEST(ProgressTracker, AFirstStartCreatesEveryItemAndUploadsIt) {
    TrackerFixture f;
    f.StartAll();
    ASSERT_EQ(f.trackerInit->CurrentState(), vantor::core::PromiseState::Resolved);
    const ProgressData& local = f.tracker->LocalData();
    ASSERT_EQ(local.achievements.size(), 2u);
    ASSERT_EQ(local.quests.size(), 3u);
    // Local records are created in the order of the config, which the tests that use quests[1]
    // rely on.
    EXPECT_EQ(local.quests[1].id, "q1");
    // A new player's summary has total 0: upload.
    Json stored = f.StoredProgress();
    // The checksum and total are sent along with the data, so a later sync can decide from the
    // summary without downloading the whole record.
    EXPECT_EQ(stored.value("md5", ""), local.CalculateChecksum());
    EXPECT_EQ(stored.value("totalProgress", 0), f.tracker->CalculateTotalProgress(local));
    EXPECT_EQ(stored.value("bundle", ""), "com.tessary.game");
    EXPECT_EQ(stored.value("version", 0), 7);
    // Equal checksums end the next sync after the summary.
    const size_t uploads = f.Calls("UploadProgress");
    // Advances 3.5 s, past the 3 s throttle. Without this the sync would be skipped, and the
    // unchanged upload count would prove nothing about checksums.
    f.PassThrottle();
    f.tracker->SyncData();
    f.Frames(20);
    EXPECT_EQ(f.Calls("UploadProgress"), uploads);
    // Zero for the whole run, including the start: a summary with total 0 leads to an upload
    // without a download first.
    EXPECT_EQ(f.Calls("GetProgress"), 0u);
}

TEST(ProgressTracker, TheTotalDecidesBetweenUploadAndDownload) {
    TrackerFixture f;
    // Must come before StartAll, since the tracker fetches its title data while it starts.
    f.Server().SetTitleData("T1", "ProgressTrackerConfig", TrackerTitleData(false, true));
    f.StartAll();
    // Writes the local data directly and not through increments, so no update is raised and no
    // sync is asked for.
    f.tracker->MutableLocalData() = ExampleData();
    EXPECT_EQ(f.tracker->CalculateTotalProgress(f.tracker->LocalData()), 21);
    // A quest without a config adds nothing.
    QuestData unknown;
    // If this quest counted, its progress of 50 would lift the total from 21 to at least 71.
    unknown.id = "gone";
    unknown.progress = 50;
    f.tracker->MutableLocalData().quests.push_back(unknown);
    EXPECT_EQ(f.tracker->CalculateTotalProgress(f.tracker->LocalData()), 21);
    f.tracker->MutableLocalData().quests.pop_back();

    Json higher = {{"achievements", Json::array()},
                   {"quests", {{{"id", "multiply_funds"}, {"progress", 5}, {"completedTimesAmount", 1}}}},
                   {"totalProgress", 20},
                   {"md5", "x"}};  // cloud total 5 + 5 + 10 = 20; with 1 more, 21
    // The summary's total and the downloaded body are set separately, because the tracker decides
    // twice: cloudTotal settles whether to upload or download, and the total worked out from the
    // downloaded body settles whether that body replaces the local data.
    struct Case {
        int cloudTotal;
        std::string md5;
        int downloadedQuestProgress;  // -1: no download expected
        bool upload;
        bool adopted;
        const char* name;
    };
    // The local total is 21. A summary of 20 or 21 leads to a download, while 19 or 0 leads to an
    // upload, so being one ahead is not enough to upload. After a download, quest progress 4 makes
    // the body worth 19, which is ignored, and 6 makes it 21, which is adopted. The last case is
    // 16 behind, yet its equal checksum ends the sync before totals matter.
    const Case cases[] = {
        {20, "x", 4, false, false, "one ahead: download, lower total ignored"},
        {20, "x", 6, false, true, "one ahead: download, equal total adopted"},
        {21, "x", 6, false, true, "equal: download"},
        {19, "x", -1, true, false, "two ahead: upload"},
        {0, "x", -1, true, false, "cloud 0: upload"},
        {5, "50TdHi1427pNfyn2c5dW1w==", -1, false, false, "equal checksums: nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.tracker->MutableLocalData() = ExampleData();
        // A fresh copy for each case, so the values written below do not carry over into the next
        // one.
        Json stored = higher;
        stored["totalProgress"] = c.cloudTotal;
        stored["md5"] = c.md5;
        if (c.downloadedQuestProgress >= 0) stored["quests"][0]["progress"] = c.downloadedQuestProgress;
        f.Server().SetPlayerState(f.PlayerId(), "progress", stored);
        const size_t downloads = f.Calls("GetProgress"), uploads = f.Calls("UploadProgress");
        // The previous case has just synced, so each case needs its own step past the throttle.
        f.PassThrottle();
        f.tracker->SyncData();
        f.Frames(20);
        EXPECT_EQ(f.Calls("GetProgress") - downloads, c.downloadedQuestProgress >= 0 ? 1u : 0u);
        EXPECT_EQ(f.Calls("UploadProgress") - uploads, c.upload ? 1u : 0u);
        const ProgressData& local = f.tracker->LocalData();
        if (c.adopted) {
            // Adopting replaces the whole of the local data and merges nothing: the local
            // achievement is gone because the cloud record has none.
            ASSERT_EQ(local.quests.size(), 1u);
            EXPECT_EQ(local.quests[0].progress, c.downloadedQuestProgress);
            EXPECT_TRUE(local.achievements.empty());
        } else {
            // Comparing checksums covers every field that goes into the text, so even a partly
            // adopted record would fail here.
            EXPECT_EQ(local.CalculateChecksum(), ExampleData().CalculateChecksum());
        }
        if (c.upload) {
            // The upload overwrites the record this case stored, so the server now holds the local
            // total and checksum in place of the case's values.
            Json sent = f.StoredProgress();
            EXPECT_EQ(sent.value("totalProgress", 0), 21);
            EXPECT_EQ(sent.value("md5", ""), "50TdHi1427pNfyn2c5dW1w==");
        }
    }
}

TEST(ProgressTracker, SyncsAreThrottledAndFailuresLeaveTheDataAlone) {
    TrackerFixture f;
    f.StartAll();
    const size_t summaries = f.Calls("GetProgressSummary");
    // An increment asks for a sync as well, but StartAll's sync is still too recent, so no summary
    // is requested.
    f.tracker->IncrementQuest("q1", 1);
    f.Frames(20);
    EXPECT_EQ(f.Calls("GetProgressSummary"), summaries);  // within 3 s of the last sync
    f.PassThrottle();
    auto once = Fault(1123);
    // The fault is spent on the next summary request and does not affect later ones.
    once.uses = 1;
    f.Client().AddFault("GetProgressSummary", once);
    // A copy, not a reference; otherwise the comparison below would hold the live data against
    // itself.
    const ProgressData before = f.tracker->LocalData();
    bool done = false;
    f.tracker->SyncData()->Done([&] { done = true; });
    f.Frames(20);
    // A failed summary still resolves the sync's promise, so callers that wait for it are not left
    // hanging or rejected.
    EXPECT_TRUE(done);
    EXPECT_EQ(f.tracker->LocalData().CalculateChecksum(), before.CalculateChecksum());
    // The one upload is StartAll's. Neither the throttled nor the failed sync added another.
    EXPECT_EQ(f.Calls("UploadProgress"), 1u);
}

TEST(ProgressTracker, QuestRules) {
    TrackerFixture f;
    f.StartAll();
    // Points into the tracker's own list, so writes through it change the live record without
    // raising an update. An adopted download or a granted claim may replace that record, so fetch
    // the pointer again after either.
    QuestData* q1 = f.tracker->FindQuestData("q1");
    ASSERT_TRUE(q1);
    q1->progress = 4;
    std::vector<std::string> updates;
    f.tracker->OnQuestUpdated().Subscribe(
        [&](const QuestData& q) { updates.push_back(q.id + ":" + std::to_string(q.progress)); });
    // 4 + 3 would be 7, but progress stops at the target of 5 and the quest becomes Completed.
    f.tracker->IncrementQuest("q1", 3);
    EXPECT_EQ(q1->progress, 5);
    EXPECT_EQ(f.tracker->GetQuestStatus("q1"), ProgressItemStatus::Completed);
    f.tracker->IncrementQuest("q1", 1);
    EXPECT_EQ(q1->progress, 5);
    EXPECT_TRUE(f.logs.Has("Cannot increment quest with id 'q1'! Current status is Completed"));
    f.tracker->IncrementQuest("q1", 0);
    // Of the three increments only the first raised an update. The one refused for its status and
    // the one with amount 0 stayed silent.
    EXPECT_EQ(updates, std::vector<std::string>{"q1:5"});

    std::string rejected;
    // No frames are run before the check, so an unknown id is rejected straight away, with the id
    // itself as the message.
    f.tracker->IncrementQuest("nope", 1)->Catch([&](const std::exception_ptr& e) { rejected = MessageOf(e); });
    EXPECT_EQ(rejected, "nope");
    EXPECT_EQ(f.tracker->GetQuestStatus("nope"), ProgressItemStatus::Obsolete);
    EXPECT_EQ(f.tracker->GetQuestProgress("nope"), std::make_pair(-1, -1));

    QuestData* daily = f.tracker->FindQuestData("daily");
    ASSERT_TRUE(daily);
    // Asking for the status changes the record here: a repeatable quest that was claimed and whose
    // unlock time has passed is opened again, which clears rewardClaimed. Callers cannot treat
    // GetQuestStatus as a plain read.
    daily->rewardClaimed = true;
    EXPECT_EQ(f.tracker->GetQuestStatus("daily"), ProgressItemStatus::Active);
    EXPECT_FALSE(daily->rewardClaimed);
    const int64_t now = f.clock->Now().Value();
    // The unlock second itself still counts as cooldown, with 0 seconds left. The quest becomes
    // Active one second later, which the now - 1 case below stands for.
    daily->unlockTimestamp = now;
    EXPECT_EQ(f.tracker->GetQuestStatus("daily"), ProgressItemStatus::OnCooldown);
    EXPECT_EQ(f.tracker->GetQuestCooldown("daily").count(), 0);
    daily->unlockTimestamp = now + 90;
    EXPECT_EQ(f.tracker->GetQuestCooldown("daily").count(), 90);
    daily->unlockTimestamp = now - 1;
    EXPECT_EQ(f.tracker->GetQuestStatus("daily"), ProgressItemStatus::Active);
}

TEST(ProgressTracker, AchievementOvershoot) {
    TrackerFixture f;
    f.StartAll();
    struct Case {
        const char* id;
        int start, amount;
        int step0, current, step1;  // step1 -1: no second step
    };
    // 8 + 25 is 33. The first step takes 10 and leaves 23; with overshoot these go on top of the
    // second step's startAmount of 5, giving 28. Without overshoot the 23 are lost, progress stays
    // at 10 and no second step is created.
    const Case cases[] = {{"complete_level", 8, 25, 10, 1, 28}, {"no_overshoot", 8, 25, 10, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        AchievementData* data = nullptr;
        for (auto& a : f.tracker->MutableLocalData().achievements)
            if (a.id == c.id) data = &a;
        ASSERT_TRUE(data);
        data->steps[0].progress = c.start;
        int raised = 0;
        // The handler refers to a counter that lives for one pass of the loop, so it has to be
        // unsubscribed before the pass ends.
        auto token = f.tracker->OnAchievementUpdated().Subscribe([&](const AchievementData&) { ++raised; });
        f.tracker->IncrementAchievement(c.id, c.amount);
        EXPECT_EQ(data->steps[0].progress, c.step0);
        EXPECT_EQ(data->currentStep, c.current);
        if (c.step1 < 0)
            EXPECT_EQ(data->steps.size(), 1u);
        else
            EXPECT_EQ(data->steps[1].progress, c.step1);
        // Still raised when the step was already completed.
        f.tracker->IncrementAchievement(c.id, 1);
        EXPECT_EQ(raised, 2);
        f.tracker->OnAchievementUpdated().Unsubscribe(token);
    }
    // On the last step the excess is dropped.
    AchievementData& last = f.tracker->MutableLocalData().achievements[0];
    // The second step stands at 29 after the loop. Adding 1000 fills it to its target of 50, and
    // with no third step currentStep stays at 1.
    f.tracker->IncrementAchievement("complete_level", 1000);
    EXPECT_EQ(last.currentStep, 1);
    EXPECT_EQ(last.steps[1].progress, 50);
    EXPECT_EQ(f.tracker->GetAchievementProgress("complete_level"), std::make_tuple(50, 50, 1));
    // A record from outside whose step lies past its steps grows them from the config.
    last.currentStep = 1;
    last.steps.resize(1);
    // Asking for the status is what repairs the record: the missing second step is added with the
    // config's startAmount of 5, which is 5 of 50 and therefore Active. Without it, currentStep
    // would index past the end of steps.
    EXPECT_EQ(f.tracker->GetAchievementStatus("complete_level"), ProgressItemStatus::Active);
    ASSERT_EQ(last.steps.size(), 2u);
    EXPECT_EQ(last.steps[1].progress, 5);
}

TEST(ProgressTracker, ClaimsCreditThroughTheBackend) {
    TrackerFixture f;
    f.StartAll();
    // Set on the server and not refreshed in the wallet, so the new balance below has to come from
    // the claim: 30 + 4 for q1 is 34.
    f.Server().SetWallet(f.PlayerId(), 30, 0);
    f.tracker->FindQuestData("q1")->progress = 5;
    int updated = 0;
    f.tracker->OnQuestUpdated().Subscribe([&](const QuestData&) { ++updated; });
    bool claimed = false;
    f.tracker->ClaimQuestReward("q1")->Done([&] { claimed = true; });
    f.Frames(20);
    EXPECT_TRUE(claimed);
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(f.wallet->Credits().Value(), 34);
    // q1 is not repeatable, so it ends as Rewarded instead of going on cooldown as "daily" does
    // below.
    EXPECT_EQ(f.tracker->GetQuestStatus("q1"), ProgressItemStatus::Rewarded);

    // Claimed again: the backend refuses with its code (the reference server's 409), OnClaimError first.
    std::vector<std::string> journal;
    f.tracker->OnClaimError().Subscribe(
        [&](const std::exception_ptr& e) { journal.push_back("error " + MessageOf(e)); });
    f.tracker->ClaimQuestReward("q1")->Catch(
        [&](const std::exception_ptr& e) { journal.push_back("reject " + MessageOf(e)); });
    f.Frames(20);
    // Both listeners write to one journal, which fixes the order: the event is raised before the
    // caller's promise is rejected.
    EXPECT_EQ(journal, (std::vector<std::string>{"error 409", "reject 409"}));
    EXPECT_EQ(f.wallet->Credits().Value(), 34);

    // An achievement step.
    AchievementData& a = f.tracker->MutableLocalData().achievements[0];
    a.steps[0].progress = 10;
    claimed = false;
    f.tracker->ClaimAchievementReward("complete_level")->Done([&] { claimed = true; });
    f.Frames(20);
    EXPECT_TRUE(claimed);
    // The first step pays 5, so 34 becomes 39. Here the claim itself moves currentStep to 1, since
    // the step was filled without any overshoot.
    EXPECT_EQ(f.wallet->Credits().Value(), 39);
    EXPECT_EQ(f.tracker->MutableLocalData().achievements[0].currentStep, 1);

    // A repeatable quest goes on cooldown as the backend says.
    f.tracker->FindQuestData("daily")->progress = 2;
    f.tracker->ClaimQuestReward("daily");
    f.Frames(20);
    EXPECT_EQ(f.tracker->GetQuestStatus("daily"), ProgressItemStatus::OnCooldown);
    // cooldownHours 1 is 3600 seconds. The exact match works because server and tracker share one
    // clock.
    EXPECT_EQ(f.tracker->GetQuestCooldown("daily").count(), 3600);
}

TEST(ProgressTracker, ClaimAnswersThatGrantNothing) {
    TrackerFixture f;
    f.StartAll();
    f.Server().SetWallet(f.PlayerId(), 30, 0);
    // Failed claims bring no new balance, so the wallet must already show 30 for the later check
    // to mean that nothing was credited.
    f.wallet->Refresh();
    f.Frames(20);
    using Result = platform::sdk::backend::BackendFault::Result;
    struct Case {
        std::function<Json()> answer;  // empty: the reference function, with `fault`
        platform::sdk::backend::BackendFault fault;
        std::string rejection;
        const char* name;
    };
    // An answer without a code counts as a failure and is reported as 500, so a grant has to be
    // stated explicitly. Refusals reject with the backend's code, and the transport, no-result and
    // no-record failures each have a name of their own.
    const Case cases[] = {
        {[] { return Json::object(); }, {}, "500", "no code"},
        {[] {
             return Json{{"code", 409}, {"error", "on cooldown"}};
         },
         {},
         "409",
         "refused"},
        {nullptr, Fault(1123), "NoInternet", "transport"},
        {nullptr, Fault(std::nullopt, Result::None), "EmptyResponse", "no result"},
        {nullptr, Fault(std::nullopt, Result::NotJson), "InvalidJson", "no record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer) {
            // Captured by value, since the server keeps the handler beyond this pass of the loop.
            auto answer = c.answer;
            f.Server().RegisterFunction("ClaimQuestReward", [answer](platform::sdk::backend::FunctionContext&,
                                                                     const Json&) { return answer(); });
        } else {
            // The fault decides the outcome, so it makes no difference that a function registered
            // by an earlier case is still in place.
            f.Client().AddFault("ClaimQuestReward", c.fault);
        }
        QuestData* q = f.tracker->FindQuestData("q1");
        q->progress = 5;
        std::string rejected;
        int errors = 0;
        auto token = f.tracker->OnClaimError().Subscribe([&](const std::exception_ptr&) { ++errors; });
        f.tracker->ClaimQuestReward("q1")->Catch([&](const std::exception_ptr& e) { rejected = MessageOf(e); });
        f.Frames(20);
        EXPECT_EQ(rejected, c.rejection);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(f.wallet->Credits().Value(), 30);
        EXPECT_EQ(f.tracker->FindQuestData("q1")->progress, 5);
        f.tracker->OnClaimError().Unsubscribe(token);
        // Faults are cleared so that one case's failure cannot shape the next case's answer.
        f.Client().ClearFaults();
    }
    // No local data: rejected with the id, no OnClaimError.
    int errors = 0;
    f.tracker->OnClaimError().Subscribe([&](const std::exception_ptr&) { ++errors; });
    std::string rejected;
    // Rejected without running any frames: with no local record there is nothing to ask the
    // backend about.
    f.tracker->ClaimQuestReward("nope")->Catch([&](const std::exception_ptr& e) { rejected = MessageOf(e); });
    EXPECT_EQ(rejected, "nope");
    EXPECT_EQ(errors, 0);
}

TEST(ProgressTracker, AGrantedClaimWithoutWalletOrItemKeepsBalanceAndItem) {
    TrackerFixture f;
    f.StartAll();
    f.Server().SetWallet(f.PlayerId(), 30, 0);
    f.wallet->Refresh();
    f.Frames(20);
    // The item at the claimed id's place is replaced even when it carries another id.
    f.Server().RegisterFunction("ClaimQuestReward", [](platform::sdk::backend::FunctionContext&, const Json&) {
        return Json{{"code", 200}, {"quest", {{"id", "other"}, {"progress", 1}}}, {"wallet", {{"glimmetCredits", 77}}}};
    });
    f.tracker->ClaimQuestReward("q1");
    f.Frames(20);
    // The server's own wallet still says 30, so 77 shows that the balance is taken from the
    // claim's answer.
    EXPECT_EQ(f.wallet->Credits().Value(), 77);
    EXPECT_EQ(f.tracker->LocalData().quests[1].id, "other");

    // Neither wallet nor item: the balance is re-read (not wiped) and the local item stays.
    f.Server().RegisterFunction("ClaimQuestReward", [](platform::sdk::backend::FunctionContext&, const Json&) {
        return Json{{"code", 200}};
    });
    // Changed behind the client's back: the wallet can show 41 only if the claim made it read the
    // balance again.
    f.Server().SetWallet(f.PlayerId(), 41, 0);
    bool claimed = false;
    f.tracker->ClaimQuestReward("daily")->Done([&] { claimed = true; });
    f.Frames(20);
    EXPECT_TRUE(claimed);
    EXPECT_EQ(f.wallet->Credits().Value(), 41);
    EXPECT_EQ(f.tracker->FindQuestData("daily")->id, "daily");

    // The same for an achievement: granted, so the claim resolves; the balance is re-read, the local
    // record stays as it was (no update raised) and a sync fetches the server's copy.
    f.Server().RegisterFunction("ClaimAchievementReward", [](platform::sdk::backend::FunctionContext&, const Json&) {
        return Json{{"code", 200}};
    });
    f.Server().SetWallet(f.PlayerId(), 52, 0);
    AchievementData& a = f.tracker->MutableLocalData().achievements[0];
    a.steps[0].progress = 10;
    // A copy, because the claim could alter the live record that a refers to.
    const AchievementData before = a;
    int updates = 0;
    auto token = f.tracker->OnAchievementUpdated().Subscribe([&](const AchievementData&) { ++updates; });
    const size_t summaries = f.Calls("GetProgressSummary");
    auto achievementClaim = f.tracker->ClaimAchievementReward("complete_level");
    f.Frames(20);
    EXPECT_EQ(achievementClaim->CurrentState(), vantor::core::PromiseState::Resolved);
    EXPECT_EQ(f.wallet->Credits().Value(), 52);
    EXPECT_EQ(updates, 0);
    const AchievementData& after = f.tracker->LocalData().achievements[0];
    EXPECT_EQ(after.id, before.id);
    EXPECT_EQ(after.currentStep, before.currentStep);
    ASSERT_EQ(after.steps.size(), before.steps.size());
    EXPECT_EQ(after.steps[0].progress, 10);
    EXPECT_FALSE(after.steps[0].rewardClaimed);
    // A summary request is how a sync begins, so a higher count shows that the claim started one.
    EXPECT_GT(f.Calls("GetProgressSummary"), summaries);
    f.tracker->OnAchievementUpdated().Unsubscribe(token);
}

TEST(ProgressTracker, PauseAndEverySaveStoreTheProgress) {
    TrackerFixture f;
    f.StartAll();
    f.tracker->IncrementQuest("q1", 2);
    // The save is made while the event is being raised; no frames are needed before it can be
    // loaded.
    f.boot.paused.Raise();
    auto saved = f.storage->Load<ProgressData>();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->quests[1].progress, 2);
    ASSERT_TRUE(f.storage->Load<ProgressChecksum>());
    // The checksum is stored next to the data and has to match it, so both must be saved from the
    // same state.
    EXPECT_EQ(f.storage->Load<ProgressChecksum>()->md5, f.tracker->LocalData().CalculateChecksum());
    // A later increment reaches the next write of the save without a pause.
    f.tracker->IncrementQuest("q1", 1);
    // Writing the save makes the tracker hand over its current data first, so progress made since
    // the last pause is included.
    f.storage->WriteSaveToDisk();
    EXPECT_EQ(f.storage->Load<ProgressData>()->quests[1].progress, 3);
}

TEST(ProgressTracker, AnUnloadedTrackerLetsGoOfTheBootAndTheSaveStorage) {
    // A tracker someone still holds after the app unloaded must not reach the boot object or the
    // storage again (they may be gone by the time it is destroyed).
    TrackerFixture f;
    f.StartAll();
    f.tracker->IncrementQuest("q1", 2);
    // The fixture still holds its reference, so the tracker lives on. Unload, not destruction, has
    // to end its subscriptions to the pause and to the save.
    f.tracker->Unload();
    f.boot.paused.Raise();
    // Nothing has been saved before this point, so any data found here would have come from the
    // unloaded tracker.
    EXPECT_FALSE(f.storage->Load<ProgressData>());
    f.storage->WriteSaveToDisk();
    EXPECT_FALSE(f.storage->Load<ProgressData>());
}

TEST(ProgressTracker, TheLiveVersionCheck) {
    struct Case {
        std::optional<std::string> live;  // none: the server knows no version
        std::string app;
        bool isLive;
    };
    // An app is taken as not live only when its version is above the server's, as 1.6 is above
    // 1.5. An unknown or unreadable server version counts as live. Versions are compared part by
    // part: 1.0.5 is below 1.5 because 0 is below 5, even though it has more parts.
    const Case cases[] = {{"1.5", "1.4", true},
                          {"1.5", "1.6", false},
                          {"beta", "1.6", true},
                          {std::nullopt, "1.6", true},
                          {"1.5", "1.0.5", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app);
        TrackerFixture f;
        f.Server().SetTitleData("T1", "ProgressTrackerConfig", TrackerTitleData(true));
        if (c.live) f.Server().SetLiveVersion("com.tessary.game", *c.live);
        f.StartLoggedIn();
        f.StartWallet();
        f.Frames(10);
        // Built by hand instead of through StartTracker, because applicationVersion has to be set
        // before Init.
        f.tracker = std::make_shared<ProgressTracker>();
        f.tracker->applicationVersion = c.app;
        f.tracker->realtime = [&f] { return 100 + f.timer->unscaled; };
        f.tracker->SetUp(&f.app);
        int notified = 0;
        // Subscribed before Init, so that the notification raised during Init is counted too.
        f.tracker->IsAppLive().AddOnValueChanged([&](const bool&) { ++notified; });
        f.tracker->Init();
        f.Frames(30);
        EXPECT_EQ(f.tracker->IsAppLive().Value(), c.isLive);
        EXPECT_GE(notified, 2);  // at init and at the check, also when unchanged
    }
}

}  // namespace

namespace {

TEST(ProgressTracker, AStepPassedByOvershootIsStillPaid) {
    TrackerFixture f;
    f.StartAll();
    f.Server().SetWallet(f.PlayerId(), 0, 0);
    AchievementData& a = f.tracker->MutableLocalData().achievements[0];
    a.steps[0].progress = 8;
    // Fills the first step to 10 and carries the rest over, which moves currentStep to 1 while the
    // first step's reward is still unclaimed.
    f.tracker->IncrementAchievement("complete_level", 25);
    ASSERT_EQ(a.currentStep, 1);
    bool claimed = false;
    f.tracker->ClaimAchievementReward("complete_level")->Done([&] { claimed = true; });
    f.Frames(20);
    EXPECT_TRUE(claimed);
    // The claim pays the passed step's reward of 5, not the current step's 7, and currentStep
    // stays where the overshoot put it.
    EXPECT_EQ(f.wallet->Credits().Value(), 5);
    const AchievementData& after = f.tracker->LocalData().achievements[0];
    EXPECT_TRUE(after.steps[0].rewardClaimed);
    EXPECT_EQ(after.currentStep, 1);
    // Paid once: the same claim again is refused.
    std::string rejected;
    // The first step is now paid and the second stands at 28 of 50, so no completed step is left
    // to claim.
    f.tracker->ClaimAchievementReward("complete_level")->Catch([&](const std::exception_ptr& e) {
        rejected = MessageOf(e);
    });
    f.Frames(20);
    EXPECT_EQ(rejected, "409");
    EXPECT_EQ(f.wallet->Credits().Value(), 5);
}

}  // namespace
