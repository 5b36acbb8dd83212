/*
 * Runs HTTP requests against a server on the loopback interface and checks how they finish. A
 * request is sent first and then makes progress as the runtime steps its frames, so the tests step
 * frames until it is done and read the outcome afterwards. A gate in the server holds back some
 * answers, and a replaceable clock drives the time-outs, which lets the tests look at unfinished
 * requests without real waiting. The client is shared by the whole process, so the fixture aborts
 * what is left and takes the clock away after each test. The last test needs no server and checks
 * which addresses are allowed and how they are written for logs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpUrl.h"
#include "platform/runtime/Runtime.h"
#include "tests/platform/net/LoopbackServer.h"

using platform::Runtime;
using platform::net::HttpRequest;
using platform::net::HttpUrl;
using nettest::FrameLoop;
using nettest::LoopbackServer;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handlers are registered before Start, so the set of routes is complete when the
        // first request comes in.
        auto& s = server.server();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        s.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // Leads from an http address to a file address, which the client must refuse to follow.
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
        // Redirects to itself without end, so a request for it finishes only if the client limits
        // how many redirects it follows.
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // Stays silent until the test opens the gate, which keeps the request in flight for as
        // long as a test needs.
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            server.WaitForRelease();
            res.set_content("late", "text/plain");
        });
        // 250 bytes announced; 100 come at once, the rest once the gate opens.
        s.Get("/parts", [this](const httplib::Request&, httplib::Response& res) {
            // The provider is called again for each further part, with offset telling how much has
            // been sent: 0 gives the first 100 bytes, then 100 waits for the gate and gives the
            // other 150. Returning false ends the transfer early.
            res.set_content_provider(250, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) return sink.write(std::string(100, 'a').data(), 100);
                                         if (!server.WaitForRelease()) return false;
                                         return sink.write(std::string(150, 'b').data(), 150);
                                     });
        });
        server.Start();
    }
    void TearDown() override {
        // A test that stops at a fatal failure can leave requests running in the shared client.
        // They are ended here, while the server and the runtime still exist.
        platform::net::HttpClient::Shared().AbortAll();
        // The test clocks capture a local variable by reference, so the shared client must not
        // carry one over into the next test.
        platform::net::HttpClient::Shared().SetClock(nullptr);
    }

    // Sends a request and steps frames until it is done, adding to the same completions count on
    // every call. The check is not a fatal one because those can be used only in functions
    // returning void, so the caller gets the request back even if it never finished.
    std::shared_ptr<HttpRequest> Run(const std::string& url, int timeout = 0) {
        auto request = HttpRequest::Get(url);
        request->SetTimeout(timeout);
        request->Send([this](HttpRequest&) { ++completions; });
        EXPECT_TRUE(FrameLoop(runtime, [&] { return request->isDone(); })) << url << " did not complete";
        return request;
    }

    // Members are destroyed in reverse order, so the runtime goes away before the server does.
    LoopbackServer server;
    Runtime runtime;
    int completions = 0;
};

TEST_F(HttpClientTest, CompletesInALaterFrameOnce) {
    auto request = HttpRequest::Get(server.Url("/hello"));
    request->Send([this](HttpRequest&) { ++completions; });
    // Send must return before the callback runs; callers can rely on finishing their own set-up
    // first.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(request->isDone());
    ASSERT_TRUE(FrameLoop(runtime, [&] { return request->isDone(); })) << "no answer";
    // Further frames after completion would reveal a callback that is delivered twice.
    runtime.StepFrames(3, 1.0f / 60.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello");
    EXPECT_EQ(request->downloadedBytes(), 5u);
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_FALSE(request->isNetworkError());
    EXPECT_FALSE(request->isHttpError());
    EXPECT_EQ(request->error(), "");
    // A request is good for one sending only; another attempt needs a new object.
    EXPECT_THROW(request->Send(), platform::InvalidOperationException);
}

TEST_F(HttpClientTest, OutcomesOfFailedAndRedirectedRequests) {
    // Nothing listens on this port, so the connection itself fails and there is no status code to
    // report.
    const std::string refused = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/x";
    // The two error flags are separate: a 404 is an HTTP error that keeps its code and body, while
    // a request that got no usable answer is a network error. The code is then 0 if no response
    // came, or 302 if the client stopped at a redirect.
    struct Case {
        std::string url;
        bool networkError;
        bool httpError;
        long code;
        std::string body;
        // Only a part of the message is compared. Pieces such as "onnect" leave out the first
        // letter, so they match with either a capital or a small one.
        std::string errorPart;
    };
    const Case cases[] = {
        {server.Url("/missing"), false, true, 404, "no such page", "404 Not Found"},
        {server.Url("/to-hello"), false, false, 200, "hello", ""},
        {refused, true, false, 0, "", "onnect"},
        {"file:///etc/hostname", true, false, 0, "", "file"},
        {"FTP://127.0.0.1/x", true, false, 0, "", "ftp"},
        {"127.0.0.1/hello", true, false, 0, "", "only http and https"},
        {server.Url("/to-file"), true, false, 302, "", "file"},
        {server.Url("/loop"), true, false, 302, "", "edirect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = Run(c.url);
        EXPECT_EQ(request->isNetworkError(), c.networkError);
        EXPECT_EQ(request->isHttpError(), c.httpError);
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_EQ(request->text(), c.body);
        if (c.errorPart.empty())
            EXPECT_EQ(request->error(), "");
        else
            EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
    }
    // Addresses that are refused outright must call back as well, exactly once each, so that no
    // caller is left waiting.
    EXPECT_EQ(completions, static_cast<int>(std::size(cases)));
}

TEST_F(HttpClientTest, ABodyOverItsSizeLimitFailsTheRequest) {
    // The body "hello" has 5 bytes: a limit of 4 fails, 5 just fits, and 0 sets no limit.
    for (uint64_t limit : {uint64_t{4}, uint64_t{5}, uint64_t{0}}) {
        SCOPED_TRACE(limit);
        auto request = HttpRequest::Get(server.Url("/hello"));
        request->SetMaxBytes(limit);
        request->Send();
        ASSERT_TRUE(FrameLoop(runtime, [&] { return request->isDone(); }));
        if (limit == 4) {
            EXPECT_TRUE(request->isNetworkError());
            EXPECT_EQ(request->error(), "The response body exceeds 4 bytes");
        } else {
            EXPECT_EQ(request->error(), "");
            EXPECT_EQ(request->text(), "hello");
        }
    }
}

TEST_F(HttpClientTest, TimeOutEndsASilentServerOnTheClientsClock) {
    double now = 1000;
    // From here on time moves only when the test changes now, so the outcome does not depend on
    // the speed of the machine.
    platform::net::HttpClient::Shared().SetClock([&] { return now; });
    auto request = HttpRequest::Get(server.Url("/slow"));
    request->SetTimeout(1);
    request->Send([this](HttpRequest&) { ++completions; });
    // Frames without time passing never end it, however many.
    runtime.StepFrames(30, 1.0f / 60.0f);
    // At 0.99 seconds the one-second limit is not yet reached. The 0.01 added below reaches it,
    // and a single frame is then enough to end the request.
    now += 0.99;
    runtime.Step(1.0f / 60.0f);
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(completions, 0);
    now += 0.01;
    runtime.Step(1.0f / 60.0f);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
    EXPECT_EQ(request->text(), "");
    // A request that timed out must also leave the client's list, not merely be marked as done.
    EXPECT_EQ(platform::net::HttpClient::Shared().ActiveCount(), 0u);
}

TEST_F(HttpClientTest, ARequestWithoutTimeOutWaitsAsLongAsTheServerTakes) {
    double now = 0;
    platform::net::HttpClient::Shared().SetClock([&] { return now; });
    auto request = HttpRequest::Get(server.Url("/slow"));
    request->Send();
    // A whole hour passes on the client's clock. Since no time-out was set, the request must still
    // be open afterwards and must still take the late answer.
    now += 3600;
    runtime.StepFrames(3, 1.0f / 60.0f);
    EXPECT_FALSE(request->isDone());
    server.Release();
    ASSERT_TRUE(FrameLoop(runtime, [&] { return request->isDone(); })) << "no answer after the gate opened";
    EXPECT_EQ(request->text(), "late");
}

TEST_F(HttpClientTest, AbortCompletesAtTheNextPoll) {
    auto request = HttpRequest::Get(server.Url("/slow"));
    request->Send([this](HttpRequest&) { ++completions; });
    runtime.StepFrames(3, 1.0f / 60.0f);
    request->Abort();
    // Abort only marks the request; the callback comes with the next frame, as it does for other
    // outcomes, and never from inside the Abort call.
    EXPECT_EQ(completions, 0);
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_EQ(platform::net::HttpClient::Shared().ActiveCount(), 0u);
}

TEST_F(HttpClientTest, BytesAndProgressWhileTheBodyArrives) {
    auto request = HttpRequest::Get(server.Url("/parts"));
    request->Send();
    ASSERT_TRUE(FrameLoop(runtime, [&] { return request->downloadedBytes() >= 100; })) << "the first part never came";
    // The count is exact because the server cannot send byte 101 before the gate opens.
    EXPECT_EQ(request->downloadedBytes(), 100u);
    EXPECT_FALSE(request->isDone());
    // Progress is measured against the announced length: 100 of 250 bytes is 0.4.
    EXPECT_FLOAT_EQ(request->downloadProgress(), 0.4f);
    server.Release();
    ASSERT_TRUE(FrameLoop(runtime, [&] { return request->isDone(); })) << "the rest never came";
    EXPECT_EQ(request->downloadedBytes(), 250u);
    EXPECT_EQ(request->text(), std::string(100, 'a') + std::string(150, 'b'));
}

// Each round builds and destroys its own runtime while the shared client lives on. The second
// request completes only if the client is driven by the new runtime and not by the one that is
// gone. The fixture is not used, as it would keep a runtime of its own alive throughout.
TEST(HttpClientRuntimeTest, FollowsTheCurrentRuntime) {
    LoopbackServer server;
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    server.Start();
    for (int round = 0; round < 2; ++round) {
        Runtime runtime;
        auto request = HttpRequest::Get(server.Url("/hello"));
        request->Send();
        ASSERT_TRUE(FrameLoop(runtime, [&] { return request->isDone(); })) << "round " << round;
        EXPECT_EQ(request->text(), "hi");
    }
}

TEST(HttpUrlTest, AllowedAddressesAndLogForms) {
    struct Case {
        std::string url;
        bool allowed;
        std::string forLog;
    };
    const Case cases[] = {
        {"https://host/a/b?key=secret#frag", true, "https://host/a/b"},
        {"HTTP://Host:8080/x", true, "http://Host:8080/x"},
        {"https://user:pw@host/p?q", true, "https://host/p"},
        {"file:///etc/passwd", false, "file:///etc/passwd"},
        {"ftp://host/f", false, "ftp://host/f"},
        {"host/path?token=1", false, "host/path"},
        {"http://", false, "http://"},
        {"http:///path", false, "http:///path"},
        {"http://host/a b", false, "http://host/a b"},
        {"http:/host/x", false, "http:/host/x"},
        {"https://@/x?t=1", false, "https:///x"},
        {"https://[::1]:8443/p?x#y", true, "https://[::1]:8443/p"},
        {"https://h\x01st/", false, "https://h\x01st/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(HttpUrl::IsAllowed(c.url), c.allowed);
        EXPECT_EQ(HttpUrl::ForLog(c.url), c.forLog);
    }
}

}  // namespace
