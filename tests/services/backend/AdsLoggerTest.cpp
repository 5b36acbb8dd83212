// The ad-request logger: its four buckets per request (each raised at most once per request), the
// report pacing, and what an accepted report takes off while more requests were counted.
#include <gtest/gtest.h>

#include <array>

#include "BackendTestSupport.h"
#include "services/backend/AdsLogger.h"
#include "services/backend/ICloudScriptManager.h"
#include "tests/services/ads/FakeAds.h"

namespace {

using namespace backendtest;
using vantor::core::CloudScriptResponseCode;
using vantor::core::RawCloudResult;

// Records each call; the test answers them.
class RecordingCloudScript : public vantor::core::Module, public vantor::core::ICloudScriptManager {
public:
    struct Call {
        std::string method;
        platform::json::Dom args;
        PromisePtr<RawCloudResult> answer;
    };
    std::vector<Call> calls;
    IPromisePtr<RawCloudResult> ExecuteRaw(const std::string& method, platform::json::Dom args, bool, bool) override {
        calls.push_back({method, std::move(args), Promise<RawCloudResult>::Create()});
        return calls.back().answer;
    }
    void Answer(size_t i, CloudScriptResponseCode code) {
        calls[i].answer->Resolve(RawCloudResult{platform::json::Dom{{"code", 200}}, code});
    }
};

struct LoggerFixture {
    FrameTimer* timer;
    std::shared_ptr<vantor::core::ManualClock> clock = std::make_shared<vantor::core::ManualClock>(1'000'000);
    std::shared_ptr<FrameTimer> timerModule = std::make_shared<FrameTimer>();
    std::shared_ptr<RecordingCloudScript> cloud = std::make_shared<RecordingCloudScript>();
    std::shared_ptr<adstest::FakeAdsManager> ads = std::make_shared<adstest::FakeAdsManager>();
    ModulesApp app;
    std::shared_ptr<qorvane::ads::AdsLogger> logger = std::make_shared<qorvane::ads::AdsLogger>();

    explicit LoggerFixture(bool withAds = true) {
        RegisterLayers();
        timer = timerModule.get();
        timer->clock = clock.get();
        app.timer = timerModule;
        app.clock = clock;
        app.ready.push_back(cloud);
        if (withAds) app.ready.push_back(ads);
        logger->SetUp(&app);
        logger->Init();
    }
    std::array<int, 4> Buckets() const { return logger->timeouts; }
};

TEST(AdsLogger, CountsEachBucketOncePerRequest) {
    struct Case {
        const char* name;
        double answerAfter;  // < 0: never answered
        bool inBackground;   // the clock moves without frames before the answer
        std::array<int, 4> buckets;
    };
    const Case cases[] = {
        {"answered after 5 s", 5, false, {0, 0, 0, 0}},
        {"answered after 15 s", 15, false, {1, 0, 0, 0}},
        {"never answered", -1, false, {1, 1, 1, 1}},
        {"answered after 30 s in the background", 30.5, true, {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggerFixture f;
        f.ads->requested.Raise();
        if (c.answerAfter < 0) {
            f.timer->Advance(61);
        } else {
            if (c.inBackground)
                f.timer->Jump(c.answerAfter);
            else
                f.timer->Advance(c.answerAfter);
            f.ads->loaded.Raise();
            f.timer->Advance(61);  // the request's later waits find no current request
        }
        EXPECT_EQ(f.logger->totalRequests, 1);
        EXPECT_EQ(f.Buckets(), c.buckets);
    }
}

TEST(AdsLogger, ASecondRequestReplacesTheFirstAndIsJudgedAlone) {
    LoggerFixture f;
    f.ads->requested.Raise();
    f.timer->Advance(5);
    f.ads->requested.Raise();
    f.timer->Advance(7);  // A's 10 s wait found B current
    f.ads->loadingFailed.Raise();
    f.timer->Advance(60);
    EXPECT_EQ(f.logger->totalRequests, 2);
    EXPECT_EQ(f.Buckets(), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(AdsLogger, ReportsAtMostEvery125SecondsAndKeepsWhatCameWhileInFlight) {
    LoggerFixture f;
    for (int i = 0; i < 3; ++i) {
        f.ads->requested.Raise();
        f.timer->Advance(1);
        f.ads->loaded.Raise();
    }
    f.timer->Advance(97);  // 100 s since init
    f.ads->requested.Raise();
    f.ads->loaded.Raise();
    EXPECT_TRUE(f.cloud->calls.empty());
    f.timer->Advance(25);
    f.ads->requested.Raise();
    f.timer->Advance(12);
    f.ads->loaded.Raise();
    ASSERT_EQ(f.cloud->calls.size(), 1u);
    EXPECT_EQ(f.cloud->calls[0].method, "ReportRewardedAdRequest");
    EXPECT_EQ(f.cloud->calls[0].args.dump(),
              R"({"requests":5,"timeout10Sec":1,"timeout20Sec":0,"timeout30Sec":0,"timeout60Sec":0,"buildNumber":0})");

    // Two more requests are counted before the backend accepts: they stay for the next report.
    f.ads->requested.Raise();
    f.ads->requested.Raise();
    f.cloud->Answer(0, CloudScriptResponseCode::OK);
    f.timer->Step();
    EXPECT_EQ(f.logger->totalRequests, 2);
    EXPECT_EQ(f.Buckets(), (std::array<int, 4>{0, 0, 0, 0}));

    // A refused report keeps the counts; the next one is 125 s later at the earliest.
    f.timer->Advance(130);
    f.ads->loaded.Raise();
    ASSERT_EQ(f.cloud->calls.size(), 2u);
    f.cloud->Answer(1, CloudScriptResponseCode::NoInternet);
    EXPECT_EQ(f.logger->totalRequests, 2);
}

TEST(AdsLogger, WithoutAnAdsModuleItCountsNothing) {
    LoggerFixture f(false);
    f.ads->requested.Raise();
    f.timer->Advance(200);
    f.ads->loaded.Raise();
    EXPECT_EQ(f.logger->totalRequests, 0);
    EXPECT_TRUE(f.cloud->calls.empty());
}

}  // namespace
