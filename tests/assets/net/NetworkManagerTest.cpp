/*
 * Drives a NetworkManager against a loopback HTTP server and checks how the promises it returns
 * settle. The fixture registers its routes and encodes the test picture before it starts the
 * server. A test then attaches an Outcome to a promise and steps runtime frames until the Outcome
 * reports a result. Routes that wait for a release let a test hold a response open, and a replaced
 * client clock lets it reach a timeout without real waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/net/NetworkManager.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/gfx/Image.h"
#include "platform/gfxsdl/ImageCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Runtime.h"
#include "tests/platform/net/LoopbackServer.h"

using namespace vantor::core;
using nettest::FrameLoop;
using nettest::LoopbackServer;

namespace {

// Collects what one promise reports. Success sets both flags and value; a rejection sets only
// settled and error, so settled without resolved means rejected, and value then still holds its
// default.
template <typename T>
struct Outcome {
    bool settled = false;
    bool resolved = false;
    T value{};
    std::string error;
    std::vector<float> progress;

    // The three callbacks capture this, so an Outcome must stay at its address and outlive any
    // callback the promise may still make.
    void Watch(IPromise<T>& promise) {
        promise.Done([this](const T& v) { settled = resolved = true, value = v; })
            .Catch([this](const std::exception_ptr& e) { settled = true, error = platform::MessageOf(e); })
            .Progress([this](float p) { progress.push_back(p); });
    }
};

// Members are constructed in declaration order and destroyed in reverse, so the log capture is in
// place before the server, runtime and manager exist and outlives them.
class NetworkManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.server();
        s.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("body", "text/plain"); });
        s.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("gone", "text/plain");
        });
        // Holds the response back until a release. The timeout test never releases, so its client
        // gets no answer while the test body runs.
        s.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            server.WaitForRelease();
            res.set_content("late", "text/plain");
        });
        s.Get("/picture", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        // 300 bytes announced: 100 at once, 150 after the first release, 50 after the second.
        s.Get("/raw", [this](const httplib::Request&, httplib::Response& res) {
            // The library calls the provider again with the number of bytes already written as
            // offset, so the lambda sees 0, then 100, then 250, and stops at the announced 300.
            // Returning false ends the transfer early.
            res.set_content_provider(300, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) return sink.write(std::string(100, 'a').data(), 100);
                                         // If the wait reports false, the && skips the write and
                                         // the provider returns false, which aborts the response
                                         // instead of sending the block.
                                         if (offset == 100)
                                             return server.WaitForRelease(1) && sink.write(std::string(150, 'b').data(), 150);
                                         return server.WaitForRelease(2) && sink.write(std::string(50, 'c').data(), 50);
                                     });
        });
        // Width and height differ, so a decoder that swapped them would fail the size checks.
        platform::gfx::Image image(2, 3, platform::Color32{10, 20, 30, 255});
        png = platform::gfx::ImageCodec::EncodePng(image);
        server.Start();
    }
    // The HTTP client is shared by the tests in this process, so a pending request or a replaced
    // clock would otherwise carry over into the next one.
    void TearDown() override {
        platform::net::HttpClient::Shared().AbortAll();
        platform::net::HttpClient::Shared().SetClock(nullptr);
    }

    // A failed ASSERT returns only from this helper, not from the calling test; the caller's own
    // checks still run, on whatever the Outcome holds by then.
    template <typename T>
    void Await(const Outcome<T>& outcome) {
        ASSERT_TRUE(FrameLoop(runtime, [&] { return outcome.settled; })) << "the promise did not settle";
    }

    platform::ScopedLogCapture log;
    LoopbackServer server;
    platform::Runtime runtime;
    NetworkManager net;
    std::vector<uint8_t> png;
};

// Pins the rejection text as well as the result: an empty body counts as a failure here, and an
// HTTP error is reported by its status line, not by its body "gone".
TEST_F(NetworkManagerTest, GetOutcomes) {
    struct Case {
        std::string url;
        bool resolved;
        std::string text;  // the body, or the rejection's message
    };
    const Case cases[] = {
        {server.Url("/text"), true, "body"},
        {server.Url("/empty"), false, "Empty response"},
        {server.Url("/missing"), false, "HTTP/1.1 404 Not Found"},
        {"file:///etc/hostname", false, "Unsupported URL scheme \"file\": only http and https are allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Outcome<std::string> outcome;
        outcome.Watch(*net.Get(c.url));
        // This holds for the file URL too: it is refused for its scheme alone, yet the rejection
        // has to wait until after Watch has attached its callbacks.
        EXPECT_FALSE(outcome.settled);  // never inside the call
        Await(outcome);
        EXPECT_EQ(outcome.resolved, c.resolved);
        EXPECT_EQ(c.resolved ? outcome.value : outcome.error, c.text);
    }
}

// The timeout follows the injected clock: the request starts at 50 with 3 seconds allowed, is
// still open at 52.9 and has timed out at 53.
TEST_F(NetworkManagerTest, GetTimesOutAfterTheGivenSeconds) {
    double now = 50;
    platform::net::HttpClient::Shared().SetClock([&] { return now; });
    Outcome<std::string> outcome;
    outcome.Watch(*net.Get(server.Url("/silent"), 3));
    // These frames let the request get under way while the clock stands at 50, so the full 3
    // seconds still lie ahead.
    runtime.StepFrames(10, 1.0f / 60.0f);
    now += 2.9;
    runtime.Step(1.0f / 60.0f);
    EXPECT_FALSE(outcome.settled);
    now += 0.1;
    // A single step instead of Await: the rejection must come in the first frame that sees the
    // deadline reached.
    runtime.Step(1.0f / 60.0f);
    EXPECT_TRUE(outcome.settled);
    EXPECT_FALSE(outcome.resolved);
    EXPECT_NE(outcome.error.find("timed out"), std::string::npos) << outcome.error;
}

// Without a decoder, and with a body that is no image, the download is rejected with the message
// Get uses for an empty body, so the message does not tell these cases apart.
TEST_F(NetworkManagerTest, DownloadImageDecodesThroughTheInstalledDecoder) {
    Outcome<std::shared_ptr<Texture>> noDecoder;
    noDecoder.Watch(*net.DownloadImage(server.Url("/picture")));
    Await(noDecoder);
    EXPECT_EQ(noDecoder.error, "Empty response");

    net.SetImageDecoder([](std::span<const uint8_t> bytes) {
        return std::make_shared<Texture>(platform::gfx::ImageCodec::Decode(bytes));
    });
    Outcome<std::shared_ptr<Texture>> picture, notPicture;
    picture.Watch(*net.DownloadImage(server.Url("/picture")));
    notPicture.Watch(*net.DownloadImage(server.Url("/text")));
    Await(picture);
    Await(notPicture);
    ASSERT_TRUE(picture.resolved) << picture.error;
    EXPECT_EQ(picture.value->Width(), 2);
    EXPECT_EQ(picture.value->Height(), 3);
    // Pixel (1, 2) is the far corner of the 2 by 3 picture, so it also shows that the last row and
    // column were decoded.
    EXPECT_EQ(picture.value->GetPixel(1, 2), (platform::Color32{10, 20, 30, 255}));
    EXPECT_EQ(notPicture.error, "Empty response");
}

// The callback receives running totals, not the size of each block: 100 first, then 100 + 150 =
// 250.
TEST_F(NetworkManagerTest, DownloadRawReportsOnlyNewCounts) {
    std::vector<int64_t> counts;
    Outcome<std::vector<uint8_t>> outcome;
    outcome.Watch(*net.DownloadRaw(server.Url("/raw"), [&](int64_t bytes) { counts.push_back(bytes); }));
    EXPECT_TRUE(counts.empty());

    ASSERT_TRUE(FrameLoop(runtime, [&] { return !counts.empty(); }));
    runtime.StepFrames(5, 1.0f / 60.0f);  // nothing new arrives: nothing is reported again
    EXPECT_EQ(counts, (std::vector<int64_t>{100}));
    server.Release();
    ASSERT_TRUE(FrameLoop(runtime, [&] { return counts.size() == 2; }));
    runtime.StepFrames(5, 1.0f / 60.0f);
    // The last 50 bytes complete the transfer, which settles the promise; the total of 300 appears
    // neither in the counts nor in the progress list.
    server.Release();
    Await(outcome);

    EXPECT_EQ(counts, (std::vector<int64_t>{100, 250}));
    ASSERT_EQ(outcome.progress.size(), 2u);
    // Progress is the running total divided by the announced length: 100 / 300 is about 0.33 and
    // 250 / 300 about 0.83.
    EXPECT_FLOAT_EQ(outcome.progress[0], 100.0f / 300.0f);
    EXPECT_FLOAT_EQ(outcome.progress[1], 250.0f / 300.0f);
    ASSERT_TRUE(outcome.resolved);
    EXPECT_EQ(outcome.value.size(), 300u);
    EXPECT_EQ(outcome.value.back(), 'c');
}

// An HTTP error rejects with the same text as in Get, but an empty body resolves to an empty
// vector. Both calls leave out the count callback.
TEST_F(NetworkManagerTest, DownloadRawFailsLikeGet) {
    Outcome<std::vector<uint8_t>> missing, empty;
    missing.Watch(*net.DownloadRaw(server.Url("/missing")));
    empty.Watch(*net.DownloadRaw(server.Url("/empty")));
    Await(missing);
    Await(empty);
    EXPECT_EQ(missing.error, "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(empty.resolved);  // no bytes is still a body
    EXPECT_TRUE(empty.value.empty());
}

}  // namespace
