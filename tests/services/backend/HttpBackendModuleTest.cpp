// The backend module over HTTP: the login and a cloud function against the reference server behind
// loopback HTTP, a login answered after the 5 s race, and the modes the module refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BackendFixture.h"
#include "kernel/dispatcher/Dispatcher.h"
#include "platform/sdk/backend/EmbeddedBackendServer.h"
#include "platform/sdk/backend/ReferenceCloudFunctions.h"
#include "tools/backend/LoopbackBackendServer.h"

namespace {

using namespace backendtest;
using vantor::core::CloudActionResult;
using vantor::core::CloudResult;
using vantor::core::CloudScriptResponseCode;
using vantor::core::PromiseState;

// The member order matters: http is built on store, so store has to be constructed first and
// destroyed last.
struct LoopbackServer {
    sdk::EmbeddedBackendServer store;
    tessary::backend::LoopbackBackendServer http{store, ""};
    int port = -1;
    LoopbackServer() {
        // The functions are installed before the HTTP side starts, so no request can arrive ahead
        // of them.
        sdk::ReferenceCloudFunctions::Install(store);
        // Port 0 asks the system for a free port. The one actually bound is kept for Endpoint(),
        // and the test checks that it is above 0 before using it.
        port = http.Bind(0);
        http.Start();
    }
    ~LoopbackServer() { http.Stop(); }
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port); }
};

// Frames of 0.05 s of virtual time, each after 5 ms of real time, until `done` or 10 s of real time.
bool RunUntil(BackendFixture& f, const std::function<bool()>& done) {
    // Virtual time runs at most ten times as fast as real time here, 0.05 s per 5 ms. The 5 s
    // login race therefore lasts 100 steps, at least half a real second, which the loopback answer
    // has to beat. A condition that already holds returns true without a step.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        f.timer->Step(0.05);
    }
    return true;
}

TEST(HttpBackendModule, LogsInAndCallsAFunctionOverLoopbackHttp) {
    vantor::core::Dispatcher::ResetForTests();
    LoopbackServer server;
    ASSERT_GT(server.port, 0);
    BackendFixture f([&](qorvane::playfab::BackendConfig& c) {
        c.mode = "http";
        c.endpoint = server.Endpoint();
    });
    // Runs the dispatcher's queued work once per timer frame, on the thread that steps the timer.
    // RunUntil relies on this to see answers arrive.
    f.timer->onFrame = [] { vantor::core::Dispatcher::Process(); };
    ASSERT_EQ(f.backendInit->CurrentState(), PromiseState::Resolved);
    // In this mode the module has no embedded server of its own, so the test looks at server.store
    // instead.
    EXPECT_EQ(f.backend->Server(), nullptr);
    f.StartAuth();
    ASSERT_TRUE(RunUntil(f, [&] { return f.auth->Connected().Value(); }));
    EXPECT_TRUE(server.store.PlayerOfCustomId("T1", "DEV-1").has_value());
    f.StartConfigsAndCloud();

    std::optional<CloudResult<platform::json::Dom>> wallet;
    f.cloud->ExecuteCloudScript<platform::json::Dom>("GetWallet", platform::json::Dom::object())
        ->Done([&](const CloudResult<platform::json::Dom>& r) { wallet = r; });
    ASSERT_TRUE(RunUntil(f, [&] { return wallet.has_value(); }));
    EXPECT_EQ(wallet->code, CloudScriptResponseCode::OK);
    EXPECT_TRUE(wallet->value->contains("glimmetCredits"));

    // An answer after the 5 s race: the caller sees Timeout, the login still lands.
    server.store.SetAnswerDelay(sdk::calls::kLoginWithCustomId, 1.5);
    int logins = 0;
    f.auth->OnLogin().Subscribe([&] { ++logins; });
    std::optional<CloudActionResult> result;
    f.auth->LoginWithDeviceId()->Done([&](CloudActionResult r) { result = r; });
    // No sleeping in this loop, unlike RunUntil: 110 * 0.05 = 5.5 s passes the 5 s limit while the
    // answer is still held back for 1.5 real seconds.
    for (int i = 0; i < 110; ++i) f.timer->Step(0.05);  // 5.5 s of virtual time in well under 1.5 s
    EXPECT_EQ(result, CloudActionResult::Timeout);
    EXPECT_EQ(logins, 0);
    EXPECT_TRUE(RunUntil(f, [&] { return logins == 1; }));
    // Users go before what they use: the managers first, then the references held by the ready
    // list, then the backend, all while the HTTP server is still running.
    f.cloud.reset();
    f.configs.reset();
    f.auth.reset();
    f.app.ready.clear();
    f.backend.reset();
    vantor::core::Dispatcher::ResetForTests();
}

TEST(HttpBackendModule, RefusesBadModesEndpointsAndFileNames) {
    struct Case {
        const char* mode;
        const char* endpoint;
        const char* file;
        const char* message;
    };
    // The message column is a fragment searched for in the rejection's text, not the whole text.
    // The two file cases cover leaving the folder and naming a subfolder.
    const Case cases[] = {
        {"http", "ftp://127.0.0.1:1", "", "The backend's endpoint is refused"},
        {"http", "", "", "The backend's endpoint is refused"},
        {"embedded+file", "", "../elsewhere.sqlite", "plain file name"},
        {"embedded+file", "", "sub/backend.sqlite", "plain file name"},
        {"cloud", "", "", "Unknown backend mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + std::string(" ") + c.endpoint + c.file);
        BackendFixture f([&](qorvane::playfab::BackendConfig& config) {
            config.mode = c.mode;
            config.endpoint = c.endpoint;
            config.file = c.file;
        });
        ASSERT_EQ(f.backendInit->CurrentState(), PromiseState::Rejected);
        std::string message;
        // The promise is already rejected, so the handler runs at once and the message can be read
        // on the next line.
        f.backendInit->Catch([&](const std::exception_ptr& e) { message = MessageOf(e); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // A refused configuration must not leave a half-built client behind.
        EXPECT_EQ(f.backend->Client(), nullptr);
    }
}

}  // namespace
