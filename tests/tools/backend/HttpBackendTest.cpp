/*
 * Runs the tessary-backend program as a child process and drives it through HttpBackendClient over
 * loopback. A test starts a BackendProcess, points a client at its endpoint and uses the admin
 * levers to prepare the server's state. The client's callbacks pass through the Dispatcher, so
 * they run while the test pumps it; without PumpUntil no answer is seen. Where a scope holds both,
 * the server is declared first, so the client is destroyed before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kernel/dispatcher/Dispatcher.h"
#include "platform/sdk/backend/HttpBackendClient.h"

// Declared outside the namespaces so that it names the C library's variable; inside one it would
// be a different, undefined symbol.
extern char** environ;

namespace platform::sdk::backend {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kAdminKey = "test-admin-key";

// tessary-backend as a child process on a free port; stopped with SIGTERM when the test ends.
struct BackendProcess {
    // Returns once the server has printed its port, so a request may follow at once; throws
    // std::runtime_error when the program cannot start or prints something else.
    explicit BackendProcess(const std::string& data = ":memory:", bool withAdminKey = true) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> env;
        // A key already set for the test process is left out, or a server meant to run without one
        // would inherit it.
        for (char** e = environ; *e; ++e) {
            if (std::string(*e).rfind("TESSARY_BACKEND_ADMIN_KEY=", 0) != 0) env.emplace_back(*e);
        }
        if (withAdminKey) env.push_back(std::string("TESSARY_BACKEND_ADMIN_KEY=") + kAdminKey);
        // envp points into the strings of env, so env must be complete by now: a later push_back
        // could move them.
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = TESSARY_BACKEND_PATH;
        // Port 0 lets the system pick a free port, so servers side by side do not collide; the
        // number is read back below.
        std::vector<std::string> args = {program, "--port", "0", "--data", data};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            throw std::runtime_error("cannot start " + program);
        posix_spawn_file_actions_destroy(&actions);
        // While this copy of the write end is open, a child that dies early would not bring the
        // read below to end of file.
        close(out[1]);
        std::string line;
        auto deadline = Clock::now() + std::chrono::seconds(10);
        // The line may arrive in pieces, so chunks are joined until a newline; the 100 ms waits
        // keep the 10 s limit checked while nothing is printed.
        while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd fd{out[0], POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0) continue;
            char buffer[256];
            ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<size_t>(n));
        }
        close(out[0]);
        auto colon = line.rfind(':');
        if (line.rfind("tessary-backend listening on 127.0.0.1:", 0) != 0 || colon == std::string::npos)
            throw std::runtime_error("tessary-backend did not start: " + line);
        port = std::stoi(line.substr(colon + 1));
    }
    // Waits until the child is gone, not just told to stop: tests rely on its port being closed
    // and its data file released once this returns.
    ~BackendProcess() {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port); }

    // Returns the HTTP status, or -1 when no answer came. A body that is not JSON leaves a
    // discarded value in answer instead of throwing.
    int Admin(const std::string& lever, const Json& args, Json* answer = nullptr, const char* key = kAdminKey) {
        httplib::Client http("127.0.0.1", port);
        auto res = http.Post(("/Admin/" + lever).c_str(), httplib::Headers{{"X-Admin-Key", key}}, args.dump(),
                             "application/json");
        if (!res) return -1;
        if (answer) *answer = Json::parse(res->body, nullptr, false);
        return res->status;
    }

    pid_t pid = 0;
    int port = 0;
};

HttpBackendSettings At(const std::string& endpoint) {
    HttpBackendSettings settings;
    settings.endpoint = endpoint;
    return settings;
}

// The dispatcher is reached through static calls and outlives a test, so it is reset on both sides
// of each one to keep tests apart.
struct HttpFixture : ::testing::Test {
    void SetUp() override { vantor::core::Dispatcher::ResetForTests(); }
    void TearDown() override { vantor::core::Dispatcher::ResetForTests(); }

    // The hook through which the client delivers callbacks: they are queued on the dispatcher and
    // run inside PumpUntil, on the test's own thread.
    static HttpBackendClient::Post MainThread() {
        return [](std::function<void()> action) { vantor::core::Dispatcher::RunOnMainThread(std::move(action)); };
    }
    // Runs the dispatcher's frame step until `done` or `seconds` have passed.
    static bool PumpUntil(const std::function<bool()>& done, double seconds) {
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            vantor::core::Dispatcher::Process();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One last step catches a callback queued during the final sleep; it also means that 0
        // seconds still gives one step.
        vantor::core::Dispatcher::Process();
        return done();
    }

    // Logs in and returns the player id ("" on failure).
    static std::string Login(HttpBackendClient& client, const std::string& customId) {
        // Still unset after 10 s gives an empty string; a refused login gives "error " and the
        // error's name, which then shows in a failed check.
        std::optional<std::string> player;
        client.LoginWithCustomId(
            {customId, "T1", true, {true, true}}, [&](const LoginResult& r) { player = r.PlayFabId; },
            [&](const BackendError& e) { player = "error " + e.name; });
        PumpUntil([&] { return player.has_value(); }, 10);
        return player.value_or("");
    }
};

TEST_F(HttpFixture, LoginAndAFunctionRoundOverLoopback) {
    BackendProcess server;
    HttpBackendClient client(At(server.Endpoint()), MainThread());

    std::optional<BackendError> early;
    client.GetTitleData({}, nullptr, [&](const BackendError& e) { early = e; });
    ASSERT_TRUE(PumpUntil([&] { return early.has_value(); }, 10));
    EXPECT_EQ(early->name, "NotAuthenticated");

    std::string player = Login(client, "DEV-1");
    ASSERT_EQ(player.size(), 16u) << player;
    EXPECT_TRUE(client.IsClientLoggedIn());
    EXPECT_EQ(server.Admin("SetWallet", {{"PlayFabId", player}, {"glimmetCredits", 40}}), 200);

    auto mainThread = std::this_thread::get_id();
    std::vector<std::string> journal;
    auto record = [&](const FunctionCallResult& r) {
        journal.push_back(r.FunctionName + " " + r.FunctionResult.dump() +
                          (std::this_thread::get_id() == mainThread ? "" : " off the main thread"));
    };
    // The false returned here does not mean that the call failed: both answers arrive below.
    EXPECT_FALSE(client.ExecuteFunction({"GetWallet", Json::object(), false}, record, nullptr));
    EXPECT_FALSE(client.ExecuteCloudScript({"SpendGlimmets", "{\"amount\":15}", true, CloudScriptRevisionOption::Live},
                                           record, nullptr));
    // Nothing has pumped the dispatcher since the two calls, so a callback seen here would have
    // run inside them.
    EXPECT_TRUE(journal.empty());
    ASSERT_TRUE(PumpUntil([&] { return journal.size() == 2; }, 10));
    // Answers may come in either order; sorting puts GetWallet before SpendGlimmets.
    std::sort(journal.begin(), journal.end());
    // The two calls are in flight together, so the wallet is read before or after the spend.
    EXPECT_THAT(journal[0], ::testing::AnyOf(R"(GetWallet {"country":"US","creditsWithdrawn":0,"glimmetCredits":40})",
                                             R"(GetWallet {"country":"US","creditsWithdrawn":0,"glimmetCredits":25})"));
    // 40 credits less the 15 spent leave 25, whichever call the server handles first.
    EXPECT_EQ(journal[1],
              R"(SpendGlimmets {"code":200,"wallet":{"country":"US","creditsWithdrawn":0,"glimmetCredits":25}})");

    // The same custom id is the same player, from another install too.
    HttpBackendClient second(At(server.Endpoint()), MainThread());
    EXPECT_EQ(Login(second, "DEV-1"), player);
}

// The answer is held back for 6 s: past the first 5 s of pumping, but within the second.
TEST_F(HttpFixture, AnAnswerThatComesAfterTheFiveSecondRaceStillArrives) {
    BackendProcess server;
    HttpBackendClient client(At(server.Endpoint()), MainThread());
    ASSERT_EQ(Login(client, "DEV-1").size(), 16u);
    ASSERT_EQ(server.Admin("SetAnswerDelay", {{"name", "GetWallet"}, {"seconds", 6}}), 200);

    auto start = Clock::now();
    std::optional<double> answeredAfter;
    client.ExecuteFunction(
        {"GetWallet", Json::object(), false},
        [&](const FunctionCallResult& r) {
            if (r.FunctionResult.is_object())
                answeredAfter = std::chrono::duration<double>(Clock::now() - start).count();
        },
        nullptr);
    // A caller racing the call against 5 s has given up by now; the transport has not.
    EXPECT_FALSE(PumpUntil([&] { return answeredAfter.has_value(); }, 5));
    ASSERT_TRUE(PumpUntil([&] { return answeredAfter.has_value(); }, 5));
    EXPECT_GE(*answeredAfter, 6.0);
}

TEST_F(HttpFixture, TimeOutsUnreachableServersAndRefusedEndpoints) {
    for (const char* bad :
         {"ftp://127.0.0.1/", "file:///etc/passwd", "http://", "http://host/x?y=1", "http://us@host/", "http://a b/"}) {
        EXPECT_THROW(HttpBackendClient(At(bad), MainThread()), std::invalid_argument) << bad;
    }

    BackendProcess server;
    HttpBackendSettings quick = At(server.Endpoint());
    // One second against an answer held for 3 s. The login works under the same limit, as the
    // delay is set for GetVersion alone.
    quick.totalTimeoutMs = 1000;
    HttpBackendClient client(quick, MainThread());
    ASSERT_EQ(Login(client, "DEV-1").size(), 16u);
    ASSERT_EQ(server.Admin("SetAnswerDelay", {{"name", "GetVersion"}, {"seconds", 3}}), 200);
    std::optional<BackendError> error;
    auto start = Clock::now();
    client.ExecuteFunction({"GetVersion", {{"bundleId", "b"}}, false}, nullptr,
                           [&](const BackendError& e) { error = e; });
    ASSERT_TRUE(PumpUntil([&] { return error.has_value(); }, 5));
    EXPECT_EQ(error->code, 1123);
    // 2.5 s lies between the client's 1 s limit and the server's 3 s, so the error must be the
    // time-out and not a late answer.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.5);

    // A client destroyed with a call under way never calls back.
    bool called = false;
    {
        HttpBackendClient leaving(At(server.Endpoint()), MainThread());
        leaving.GetTitleData(
            {}, [&](const GetTitleDataResult&) { called = true; }, [&](const BackendError&) { called = true; });
    }
    // The condition never holds, so this pumps for the full 0.3 s and gives a stray callback its
    // chance to run.
    PumpUntil([] { return false; }, 0.3);
    EXPECT_FALSE(called);

    // Nothing listens on a port once its server has gone.
    int port = server.port;
    std::optional<BackendError> unreachable;
    {
        // Its destructor waits for the exit at the closing brace, so the port read here is closed
        // when the client calls it.
        BackendProcess gone(":memory:");
        port = gone.port;
    }
    HttpBackendClient nowhere(At("http://127.0.0.1:" + std::to_string(port)), MainThread());
    nowhere.LoginWithCustomId({"DEV-1", "T1", true, {}}, nullptr, [&](const BackendError& e) { unreachable = e; });
    ASSERT_TRUE(PumpUntil([&] { return unreachable.has_value(); }, 10));
    EXPECT_EQ(unreachable->code, 1123);
}

TEST_F(HttpFixture, TheDataFileKeepsAccountsAndLeversNeedTheAdminKey) {
    auto dir = std::filesystem::temp_directory_path() / ("tessary-backend-http-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string data = (dir / "backend.sqlite").string();
    std::string player;
    {
        BackendProcess server(data);
        HttpBackendClient client(At(server.Endpoint()), MainThread());
        player = Login(client, "DEV-1");
        ASSERT_EQ(player.size(), 16u);
        EXPECT_EQ(server.Admin("AdvanceClock", {{"seconds", 5}}, nullptr, "wrong-key"), 404);
    }
    {
        // Shares only the data file with the first server. It has no admin key, so even the key
        // that worked elsewhere gets 404, like the wrong key above.
        BackendProcess server(data, false);
        HttpBackendClient client(At(server.Endpoint()), MainThread());
        EXPECT_EQ(Login(client, "DEV-1"), player);
        EXPECT_EQ(server.Admin("AdvanceClock", {{"seconds", 5}}), 404);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
// The social directory's levers, and a social login and a friends board over HTTP.
TEST_F(HttpFixture, SocialSignInLeversAndASocialLoginOverLoopback) {
    BackendProcess server;
    Json ann, bob;
    ASSERT_EQ(server.Admin("SocialSignIn", {{"name", "Ann"}}, &ann), 200);
    ASSERT_EQ(server.Admin("SocialSignIn", {{"name", "Bob"}}, &bob), 200);
    EXPECT_EQ(server.Admin("SocialSignIn", {{"name", "   "}}), 400);
    EXPECT_EQ(server.Admin("AddSocialFriends", {{"id", ann["id"]}, {"friendId", bob["id"]}}), 200);
    EXPECT_EQ(server.Admin("SocialSignIn", {{"name", "Cid"}}, nullptr, "wrong-key"), 404);

    HttpBackendClient client(At(server.Endpoint()), MainThread());
    std::optional<LoginResult> login;
    client.LoginWithFacebook(
        {ann["accessToken"].get<std::string>(), "T1", true, {true, true}}, [&](const LoginResult& r) { login = r; },
        nullptr);
    ASSERT_TRUE(PumpUntil([&] { return login.has_value(); }, 10));
    ASSERT_TRUE(login->InfoResultPayload && login->InfoResultPayload->AccountInfo->FacebookInfo);
    EXPECT_EQ(login->InfoResultPayload->AccountInfo->FacebookInfo->FullName, "Ann");
    bool posted = false;
    client.UpdatePlayerStatistics(
        {{{"score", 42}}}, [&](const EmptyResult&) { posted = true; }, nullptr);
    // The board is asked for after this answer, as calls in flight together have no fixed order.
    ASSERT_TRUE(PumpUntil([&] { return posted; }, 10));
    std::optional<GetLeaderboardResult> board;
    client.GetFriendLeaderboard(
        {"score", 10, true, 0}, [&](const GetLeaderboardResult& r) { board = r; }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return board.has_value(); }, 10));
    // Bob is Ann's friend in the directory, but no client has logged in as him, so the one row
    // holds the 42 that Ann posted.
    ASSERT_EQ(board->Leaderboard.size(), 1u);
    EXPECT_EQ(board->Leaderboard[0].StatValue, 42);
}

}  // namespace platform::sdk::backend
