// The backend: one "GetWallet" round trip in-process and over loopback HTTP, beside the floors of a
// bare function call and a bare HTTP round trip of the same size, and a load of 10,000 players that
// each log in and claim one quest against one server with a file store.
//   BM_FunctionCallFloor:   the GetWallet handler called directly (the answer built, no server)
//   BM_GetWalletInProcess:  EmbeddedBackendClient -> server (SQLite in memory) -> the next frame
//   BM_GetWalletHttp:       HttpBackendClient -> tessary-backend's server in this process -> main thread
//   BM_BareHttpRoundTrip:   a libcurl POST to a cpp-httplib handler that answers the same bytes
//   BM_LoginsAndClaims:     10,000 x (LoginWithCustomID + ClaimQuestReward), file store; counters
//                           calls_per_second and file_bytes (the SQLite file and its WAL)
//   build/release/bench/bench_backend --benchmark_min_time=0.2
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>

#include "bench/BenchCheck.h"
#include "platform/sdk/backend/EmbeddedBackendClient.h"
#include "platform/sdk/backend/HttpBackendClient.h"
#include "platform/sdk/backend/ManualScheduler.h"
#include "platform/sdk/backend/ReferenceCloudFunctions.h"
#include "tools/backend/LoopbackBackendServer.h"

namespace bench {

using namespace platform::sdk::backend;

namespace {

// The main thread's queue of handed-over answers.
struct MainQueue {
    // May be called from another thread than RunOne; the lock guards the queue and the notify
    // wakes a waiting RunOne.
    void Post(std::function<void()> action) {
        std::lock_guard lock(mutex);
        actions.push_back(std::move(action));
        ready.notify_one();
    }
    // Waits without a time limit for one action and runs just that one, so call it once for each
    // answer that is on its way. An answer posted before the call isn't lost, since the predicate
    // looks at the queue before sleeping.
    void RunOne() {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return !actions.empty(); });
        auto action = std::move(actions.front());
        actions.pop_front();
        // Released before the action runs: the mutex isn't recursive, so an action that posts
        // again would otherwise deadlock, and other threads could not post meanwhile.
        lock.unlock();
        action();
    }
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::function<void()>> actions;
};

// Logs in and runs the frame that delivers the answer, so `done` is still in scope when the
// callback sets it. No error callback is passed; a failed login shows up as `done` staying false.
void LoginEmbedded(EmbeddedBackendClient& client, ManualScheduler& scheduler, const std::string& id) {
    bool done = false;
    client.LoginWithCustomId(
        {id, "T1", true, {}}, [&](const LoginResult&) { done = true; }, nullptr);
    scheduler.Frame();
    Check(done, "login");
}

}  // namespace

static void BM_FunctionCallFloor(benchmark::State& state) {
    EmbeddedBackendServer server;
    ReferenceCloudFunctions::Install(server);
    // Builds a three-field object on each call and ignores its argument, so the loop times an
    // indirect call and the JSON construction.
    std::function<Json(const Json&)> floor = [](const Json&) {
        return Json{{"glimmetCredits", 100}, {"creditsWithdrawn", 0}, {"country", "US"}};
    };
    Json args = Json::object();
    for (auto _ : state) {
        Json result = floor(args);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_FunctionCallFloor);

static void BM_GetWalletInProcess(benchmark::State& state) {
    EmbeddedBackendServer server;
    ReferenceCloudFunctions::Install(server);
    ManualScheduler scheduler;
    EmbeddedBackendClient client(server, scheduler.AsScheduler());
    // One login before the loop serves all the timed calls.
    LoginEmbedded(client, scheduler, "DEV-1");
    for (auto _ : state) {
        bool done = false;
        // Only an object result counts as success; a null result or no callback at all leaves
        // `done` false and fails the check after the frame.
        client.ExecuteFunction(
            {"GetWallet", Json::object(), false},
            [&](const FunctionCallResult& r) { done = r.FunctionResult.is_object(); }, nullptr);
        scheduler.Frame();
        Check(done, "GetWallet in-process");
    }
}
BENCHMARK(BM_GetWalletInProcess);

static void BM_GetWalletHttp(benchmark::State& state) {
    EmbeddedBackendServer store;
    ReferenceCloudFunctions::Install(store);
    tessary::backend::LoopbackBackendServer server(store, "");
    // Port 0 asks the system for a free port, and the client's endpoint is built from the number
    // returned.
    int port = server.Bind(0);
    Check(port > 0, "bind");
    server.Start();
    // Declared before the client, so it outlives it: the client's hand-over lambda refers to this
    // queue.
    MainQueue main;
    HttpBackendSettings settings;
    settings.endpoint = "http://127.0.0.1:" + std::to_string(port);
    HttpBackendClient client(settings, [&](std::function<void()> a) { main.Post(std::move(a)); });
    bool loggedIn = false;
    client.LoginWithCustomId(
        {"DEV-1", "T1", true, {}}, [&](const LoginResult&) { loggedIn = true; }, nullptr);
    // Blocks until the login's answer has been handed over, so the timed calls start with a
    // logged-in client.
    main.RunOne();
    Check(loggedIn, "login over HTTP");
    for (auto _ : state) {
        bool done = false;
        client.ExecuteFunction(
            {"GetWallet", Json::object(), false},
            [&](const FunctionCallResult& r) { done = r.FunctionResult.is_object(); }, nullptr);
        main.RunOne();
        Check(done, "GetWallet over HTTP");
    }
    server.Stop();
}
// The main thread sleeps while other threads do the work, so its CPU time alone would understate a
// round trip.
BENCHMARK(BM_GetWalletHttp)->UseRealTime();

// libcurl may deliver one body in several pieces, so each is appended. Returning anything but the
// full byte count would make libcurl abort the transfer.
static size_t Collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

static void BM_BareHttpRoundTrip(benchmark::State& state) {
    // The same bytes as the envelope of a GetWallet call and its answer.
    const std::string request =
        R"({"FunctionName":"GetWallet","FunctionParameter":{},"GeneratePlayStreamEvent":false})";
    const std::string answer =
        R"({"code":200,"data":{"FunctionName":"GetWallet","FunctionResult":{"country":"US","creditsWithdrawn":0,"glimmetCredits":0}},"status":"OK"})";
    httplib::Server http;
    http.Post("/Client/ExecuteFunction",
              [&](const httplib::Request&, httplib::Response& res) { res.set_content(answer, "application/json"); });
    // Turns off Nagle's algorithm, which could hold back small writes and add its wait to the
    // floor.
    http.set_tcp_nodelay(true);
    // Binding happens before the thread starts, so the port is known here for the URL;
    // listen_after_bind then blocks its thread until stop().
    int port = http.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // One handle serves all the iterations, which lets libcurl reuse its connection rather than
    // connect anew for each request.
    CURL* easy = curl_easy_init();
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/Client/ExecuteFunction";
    std::string body;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Makes the request a POST. libcurl keeps the pointer and doesn't copy the text, so `request`
    // must outlive the transfers; the header list must stay allocated for them too.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        // Collect only appends, so without this the second iteration would compare two answers
        // joined together with one.
        body.clear();
        Check(curl_easy_perform(easy) == CURLE_OK && body == answer, "bare round trip");
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    // Stopping first makes the serving thread's listen call return; a join before it would wait
    // forever.
    http.stop();
    serving.join();
}
BENCHMARK(BM_BareHttpRoundTrip)->UseRealTime();

static void BM_LoginsAndClaims(benchmark::State& state) {
    const int players = 10000;
    auto dir = std::filesystem::temp_directory_path() / ("tessary-bench-backend-" + std::to_string(getpid()));
    for (auto _ : state) {
        // Each pass starts from an empty folder, so no player or claim from an earlier pass is in
        // the store. This setup and the size count below fall inside the timed loop.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::string path = (dir / "backend.sqlite").string();
        {
            // The inner scope destroys the client and then the server before the file sizes are
            // read.
            EmbeddedBackendServer server(path);
            ReferenceCloudFunctions::Install(server);
            // Stored under "T1", the title that LoginEmbedded logs in to. The target of 3 matches
            // the progress of 3 sent in `claim`, so the quest counts as complete.
            server.SetTitleData("T1", "ProgressTrackerConfig",
                                R"({"quests":[{"id":"q1","targetAmount":3,"reward":10,"repeatable":false}]})");
            ManualScheduler scheduler;
            EmbeddedBackendClient client(server, scheduler.AsScheduler());
            Json claim = {{"data",
                           {{"unlockTimestamp", 0},
                            {"id", "q1"},
                            {"rewardClaimed", false},
                            {"progress", 3},
                            {"completedTimesAmount", 0}}},
                          {"version", 1},
                          {"bundle", "com.example"}};
            int claimed = 0;
            for (int i = 0; i < players; ++i) {
                // A single client takes on the players in turn, so each login has to finish before
                // the claim that belongs to it.
                LoginEmbedded(client, scheduler, "DEV-" + std::to_string(i));
                client.ExecuteFunction(
                    {"ClaimQuestReward", claim, false},
                    [&](const FunctionCallResult& r) { claimed += r.FunctionResult["code"] == 200; }, nullptr);
                scheduler.Frame();
            }
            Check(claimed == players, "every claim answered 200");
        }
        // Adds up whatever files the store left in the folder, not just the main database file.
        size_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) bytes += entry.file_size();
        state.counters["file_bytes"] = static_cast<double>(bytes);
    }
    // Two calls per player: one pass makes 2 x 10,000 = 20,000 calls, which the rate flag divides
    // by the measured time.
    state.counters["calls_per_second"] =
        benchmark::Counter(2.0 * players * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(dir);
}
// One iteration is already the full load, so the count is fixed rather than left to the library to
// raise.
BENCHMARK(BM_LoginsAndClaims)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench

BENCHMARK_MAIN();
