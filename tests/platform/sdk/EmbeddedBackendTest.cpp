/*
 * Drives the in-memory backend server through its client and checks logins, sessions, injected
 * faults, delays, stored data, SQL binding, the file store and function calls. A call queues its
 * answer on a manual scheduler, so nothing reaches a callback until the test pumps a frame or
 * advances time. Most tests append what the callbacks saw to a journal and compare the whole
 * journal, which checks order as well as content. The session belongs to the client, so a later
 * login on the same client changes the player that the following calls act for. The last test
 * opens connections from settings instead of through the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/sdk/backend/BackendConnection.h"
#include "platform/sdk/backend/Sqlite.h"
#include "tests/platform/sdk/BackendTestSupport.h"

namespace platform::sdk::backend {
namespace {

using testing::BackendFixture;
using testing::kTitle;

// Each login leaves one journal entry: "new" or "old" from NewlyCreated, then whether a player
// profile came with the payload, or the error name on failure.
TEST(EmbeddedBackend, LoginMakesOneAccountPerCustomIdAndAnswersOnALaterFrame) {
    BackendFixture f;
    std::vector<std::string> journal;
    auto onLogin = [&](const LoginResult& r) {
        journal.push_back(std::string(r.NewlyCreated ? "new " : "old ") + r.PlayFabId.substr(0, 0) +
                          (r.InfoResultPayload && r.InfoResultPayload->PlayerProfile ? "profile" : "no profile"));
    };
    auto onError = [&](const BackendError& e) { journal.push_back(e.name); };

    f.client.LoginWithCustomId({"DEV-1", "", true, {true, true}}, onLogin, onError);
    // The login call itself must run no callback and set no session; both happen in the next
    // frame. Callers may therefore finish their own setup after making the call.
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(f.client.IsClientLoggedIn());
    f.scheduler.Frame();
    EXPECT_TRUE(f.client.IsClientLoggedIn());

    // Four logins share one frame. DEV-1 exists, so it logs in without the create flag and, asking
    // for no payload, gives "old no profile". DEV-2 may not be created and gives AccountNotFound,
    // and an empty id is InvalidParams even with the create flag. DEV-3 is created under the title
    // named in its own request.
    f.client.LoginWithCustomId({"DEV-1", "", false, {false, false}}, onLogin, onError);
    f.client.LoginWithCustomId({"DEV-2", "", false, {}}, onLogin, onError);
    f.client.LoginWithCustomId({"", "", true, {}}, onLogin, onError);
    f.client.LoginWithCustomId({"DEV-3", "other-title-is-fine", true, {}}, onLogin, onError);
    f.scheduler.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"new profile", "old no profile", "AccountNotFound", "InvalidParams",
                                                 "new no profile"}));

    // Titles keep their accounts apart; a deleted account cannot log in.
    auto player = f.server.PlayerOfCustomId(kTitle, "DEV-1");
    ASSERT_TRUE(player);
    // DEV-3 was created under the other title, so looking it up under kTitle finds nothing.
    EXPECT_FALSE(f.server.PlayerOfCustomId(kTitle, "DEV-3"));
    f.server.DeleteAccount(*player);
    journal.clear();
    // The create flag is set here on purpose: a deleted account's custom id stays taken, so the
    // login fails with AccountDeleted and no new account replaces it.
    f.client.LoginWithCustomId({"DEV-1", "", true, {}}, onLogin, onError);
    f.scheduler.Frame();
    EXPECT_EQ(journal, std::vector<std::string>{"AccountDeleted"});
}

// Two ways of failing without a session: an ordinary call reports NotAuthenticated to its error
// callback a frame later, while a function call returns the refusal text directly and needs no
// callbacks.
TEST(EmbeddedBackend, CallsNeedASessionAndFunctionCallsRefuseAtOnce) {
    BackendFixture f;
    std::vector<std::string> journal;
    f.client.GetTitleData({}, nullptr, [&](const BackendError& e) { journal.push_back(e.name); });
    auto refusal =
        f.client.ExecuteCloudScript({"GetWallet", {}, false, CloudScriptRevisionOption::Live}, nullptr, nullptr);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, kNotLoggedInRefusal);
    f.scheduler.Frame();
    EXPECT_EQ(journal, std::vector<std::string>{"NotAuthenticated"});
    // The refusal is decided in the client, so the server has counted no such call.
    EXPECT_EQ(f.server.CountOf(calls::kExecuteCloudScript), 0u);

    f.Login("DEV-1");
    // Forgetting the credentials ends the session that Login has just opened, so the function call
    // is refused again.
    f.client.ForgetAllCredentials();
    EXPECT_TRUE(f.client.ExecuteFunction({"GetWallet", {}, false}, nullptr, nullptr));
}

// Each row adds one fault under a key and then always calls GetWallet. A key may be a call name, a
// function name or empty for every call; the GetVersion row shows that another function's fault
// leaves the call alone.
TEST(EmbeddedBackend, FaultPlanShapesAnswers) {
    struct Case {
        const char* name;
        const char* key;
        BackendFault fault;
        const char* expected;  // what the call's callbacks saw
        size_t serverCalls;    // GetWallet calls the server ran
    };
    BackendFault failing;
    // A failing fault answers before the server runs anything, hence 0 server calls. The client
    // reports code 1322 under the name AccountDeleted.
    failing.failCode = 1322;
    BackendFault none;
    none.functionResult = BackendFault::Result::None;
    BackendFault notJson;
    notJson.functionResult = BackendFault::Result::NotJson;
    BackendFault lost;
    // The server still runs the function, so its count is 1; only the answer is lost. A caller
    // can't take silence as proof that nothing happened.
    lost.neverAnswer = true;
    Case cases[] = {
        {"fail by call name", calls::kExecuteFunction, failing, "error AccountDeleted", 0},
        {"fail every call", "", failing, "error AccountDeleted", 0},
        {"function result none", "GetWallet", none, "result null", 1},
        {"function result not JSON", "GetWallet", notJson, "result \"oops\"", 1},
        {"never answered", "GetWallet", lost, "", 1},
        {"other function untouched", "GetVersion", failing, "result object", 1},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each row keeps the call counts at zero and stops one row's fault
        // from reaching the next.
        BackendFixture f;
        f.Login("DEV-1");
        // The fault is added after the login because the empty key matches every call and would
        // make the login fail too.
        f.client.AddFault(c.key, c.fault);
        std::string seen;
        f.client.ExecuteFunction(
            {"GetWallet", Json::object(), false},
            [&](const FunctionCallResult& r) {
                // An object is reduced to the word "object" since its fields don't matter here.
                // Other values are dumped as JSON, so a null reads `null` and a string keeps its
                // quotes, as in `"oops"`.
                seen = "result " + (r.FunctionResult.is_object() ? std::string("object") : r.FunctionResult.dump());
            },
            [&](const BackendError& e) { seen = "error " + e.name; });
        // Thirty seconds gives a late answer time to show up, so an empty `seen` means that none
        // came.
        f.scheduler.Advance(30);
        EXPECT_EQ(seen, c.expected) << c.name;
        EXPECT_EQ(f.server.CountOf(calls::kExecuteFunction, "GetWallet"), c.serverCalls) << c.name;
    }
}

TEST(EmbeddedBackend, DelaysOfflineEmptyPayloadAndLimitedUses) {
    BackendFixture f;
    // One fault combines three effects: the payload is removed, the answer waits 7 seconds, and a
    // single use exhausts it.
    BackendFault empty;
    empty.emptyPayload = true;
    empty.delaySeconds = 7;
    empty.uses = 1;
    f.client.AddFault(calls::kLoginWithCustomId, empty);
    std::vector<std::string> journal;
    auto onLogin = [&](const LoginResult& r) { journal.push_back(r.InfoResultPayload ? "payload" : "no payload"); };
    auto onError = [&](const BackendError& e) { journal.push_back(std::to_string(e.code)); };
    f.client.LoginWithCustomId({"DEV-1", "", true, {true, true}}, onLogin, onError);
    // The checks stand on both sides of the 7 seconds: nothing at 6.9, the answer by 7.1.
    f.scheduler.Advance(6.9);
    EXPECT_TRUE(journal.empty());
    f.scheduler.Advance(0.2);
    EXPECT_EQ(journal, std::vector<std::string>{"no payload"});

    // The fault's only use is spent, so the same login now answers in the next frame and carries
    // its payload.
    f.client.LoginWithCustomId({"DEV-1", "", true, {true, true}}, onLogin, onError);
    f.scheduler.Frame();
    f.client.SetOffline(true);
    // The journal size is taken just before the offline login. It must not grow, because an
    // offline call fails with code 1123 without reaching the server.
    size_t before = f.server.Journal().size();
    f.client.LoginWithCustomId({"DEV-1", "", true, {true, true}}, onLogin, onError);
    f.scheduler.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"no payload", "payload", "1123"}));
    EXPECT_EQ(f.server.Journal().size(), before);

    // A server-side delay lever adds to the answer's delay.
    f.client.SetOffline(false);
    // This delay is set on the server by function name, not on the client as a fault. The answer
    // is still missing at 2.9 seconds and there by 3.1.
    f.server.SetAnswerDelay("GetWallet", 3);
    bool answered = false;
    f.client.ExecuteFunction(
        {"GetWallet", {}, false}, [&](const FunctionCallResult&) { answered = true; }, nullptr);
    f.scheduler.Advance(2.9);
    EXPECT_FALSE(answered);
    f.scheduler.Advance(0.2);
    EXPECT_TRUE(answered);

    // Answers of a destroyed client are dropped.
    bool ran = false;
    {
        // The second client shares the server and the scheduler but lives only in this block, so
        // it is destroyed while its answer is still queued.
        EmbeddedBackendClient second(f.server, f.scheduler.AsScheduler());
        second.SetTitleId(kTitle);
        f.Login("DEV-2", &second);
        second.ExecuteFunction(
            {"GetVersion", {}, false}, [&](const FunctionCallResult&) { ran = true; }, nullptr);
        // Login pumped its own frame, so the one waiting entry is the GetVersion answer.
        EXPECT_EQ(f.scheduler.WaitingCount(), 1u);
    }
    // The entry outlives the client in the queue. The frame takes it out, leaving 0 waiting, but
    // must not run its callback.
    f.scheduler.Frame();
    EXPECT_FALSE(ran);
    EXPECT_EQ(f.scheduler.WaitingCount(), 0u);
}

// Answers may arrive in another order than the calls were made. GetWallet is called first but held
// for 2 seconds, so GetVersion overtakes it, and each callback must still get the result of its
// own function.
TEST(EmbeddedBackend, ConcurrentCallsEachGetTheirOwnAnswer) {
    BackendFixture f;
    f.Login("DEV-1");
    BackendFault slow;
    slow.delaySeconds = 2;
    slow.uses = 1;
    f.client.AddFault("GetWallet", slow);
    std::vector<std::string> journal;
    f.client.ExecuteFunction(
        {"GetWallet", {}, false}, [&](const FunctionCallResult& r) { journal.push_back(r.FunctionName); }, nullptr);
    f.client.ExecuteFunction(
        {"GetVersion", {{"bundleId", "b"}}, false},
        [&](const FunctionCallResult& r) { journal.push_back(r.FunctionName); }, nullptr);
    f.scheduler.Advance(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"GetVersion", "GetWallet"}));
}

// Two players share one client. DEV-2 writes user data first, then DEV-1 reads it from outside,
// and finally DEV-2 logs in again to read it as the owner.
TEST(EmbeddedBackend, ProfileTitleDataUserDataAndStatistics) {
    BackendFixture f;
    std::string other = f.Login("DEV-2");
    std::vector<std::string> journal;
    auto onError = [&](const BackendError& e) { journal.push_back(e.name); };
    f.client.UpdateUserData({{{"save_data", "{\"a\":1}"}}, {}, "Private"}, nullptr, onError);
    f.client.UpdateUserData({{{"card", "public text"}}, {}, "Public"}, nullptr, onError);
    // "Everyone" is not an accepted permission, so this write gives the journal's first entry,
    // InvalidParams, and stores nothing.
    f.client.UpdateUserData({{{"x", "y"}}, {}, "Everyone"}, nullptr, onError);
    f.scheduler.Frame();

    std::string me = f.Login("DEV-1");
    EXPECT_NE(me, other);
    f.server.SetTitleData(kTitle, "CloudScriptConfig", "{\"useFunctions\":true}");
    f.server.SetTitleData(kTitle, "LotteryConfig", "{}");
    // A key under another title must not leak into this one: the read of all keys below counts 2,
    // not 3.
    f.server.SetTitleData("T2", "Secret", "not ours");
    // A requested key that doesn't exist is simply left out of the answer. "Missing" causes
    // neither an error nor an empty entry.
    f.client.GetTitleData(
        {{"CloudScriptConfig", "Missing"}},
        [&](const GetTitleDataResult& r) {
            for (const auto& [k, v] : r.Data) journal.push_back(k + "=" + v);
        },
        onError);
    // An empty key list asks for all of the title's keys.
    f.client.GetTitleData(
        {}, [&](const GetTitleDataResult& r) { journal.push_back(std::to_string(r.Data.size())); }, onError);
    // Reading another player's data returns only the public entries, so "card" arrives and
    // "save_data" is dropped without an error.
    f.client.GetUserData(
        {{}, other},
        [&](const GetUserDataResult& r) {
            for (const auto& [k, v] : r.Data) journal.push_back("theirs " + k + "=" + v.Value);
        },
        onError);
    // "Al" is refused as InvalidDisplayName and "Alice" is accepted. Both are sent in one frame,
    // and the profile read after them already shows the new name.
    f.client.UpdateUserTitleDisplayName({"Al"}, nullptr, onError);
    f.client.UpdateUserTitleDisplayName(
        {"Alice"}, [&](const UpdateUserTitleDisplayNameResult& r) { journal.push_back("name " + r.DisplayName); },
        onError);
    // An empty player id means the session's own player, while an id nobody has gives
    // AccountNotFound.
    f.client.GetPlayerProfile(
        {}, [&](const GetPlayerProfileResult& r) { journal.push_back("profile " + r.PlayerProfile->DisplayName); },
        onError);
    f.client.GetPlayerProfile({"NOBODY"}, nullptr, onError);
    // The second update replaces level 12 with 14 instead of adding to it, and leaves score alone.
    // Negative values are kept as they are.
    f.client.UpdatePlayerStatistics({{{"level", 12}, {"score", -5}}}, nullptr, onError);
    f.client.UpdatePlayerStatistics({{{"level", 14}}}, nullptr, onError);
    f.client.GetPlayerStatistics(
        {},
        [&](const GetPlayerStatisticsResult& r) {
            for (const auto& s : r.Statistics) journal.push_back(s.StatisticName + "=" + std::to_string(s.Value));
        },
        onError);
    // One frame answers all the queued calls in the order they were made. The comparison relies on
    // that, since later reads expect the earlier writes.
    f.scheduler.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"InvalidParams", "CloudScriptConfig={\"useFunctions\":true}", "2",
                                                 "theirs card=public text", "InvalidDisplayName", "name Alice",
                                                 "profile Alice", "AccountNotFound", "level=14", "score=-5"}));

    // The owner reads private keys too; removing a key drops it.
    f.Login("DEV-2");
    // This update writes no values and names "card" for removal.
    f.client.UpdateUserData({{}, {"card"}, "Private"}, nullptr, onError);
    std::vector<std::string> keys;
    uint32_t version = 0;
    f.client.GetUserData(
        {},
        [&](const GetUserDataResult& r) {
            for (const auto& [k, v] : r.Data) keys.push_back(k + ":" + v.Permission);
            version = r.DataVersion;
        },
        onError);
    f.scheduler.Frame();
    EXPECT_EQ(keys, std::vector<std::string>{"save_data:Private"});
    // The version counts DEV-2's accepted changes: two writes and one removal make 3. The refused
    // "Everyone" write did not raise it.
    EXPECT_EQ(version, 3u);
}

// The same text, with a quote, a statement end and a comment mark, is used as custom id, title
// data key and title data value. It must come back unchanged each time.
TEST(EmbeddedBackend, InputIsBoundNeverPastedIntoSql) {
    BackendFixture f;
    const std::string hostile = "x'); DROP TABLE players; --";
    std::string player = f.Login(hostile);
    ASSERT_FALSE(player.empty());
    EXPECT_EQ(f.server.PlayerOfCustomId(kTitle, hostile), player);
    f.server.SetTitleData(kTitle, hostile, hostile);
    std::string seen;
    f.client.GetTitleData(
        {{hostile}}, [&](const GetTitleDataResult& r) { seen = r.Data.at(hostile); }, nullptr);
    f.scheduler.Frame();
    EXPECT_EQ(seen, hostile);
    // Logging in again finds the same player, so the players table and its row are still there.
    EXPECT_EQ(f.Login(hostile), player);
}

// Each block opens its own server on the same file and closes it at the block's end, so the next
// block sees only what was stored on disk.
TEST(EmbeddedBackend, AFileStoreKeepsItsAccountsAndRefusesANewerSchema) {
    // The process id in the directory name keeps test runs that overlap from sharing a file.
    auto dir = std::filesystem::temp_directory_path() / ("tessary-backend-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto path = (dir / "backend.sqlite").string();
    std::string player;
    {
        BackendFixture f(path);
        player = f.Login("DEV-1");
        f.server.SetWallet(player, 75, 2);
        EXPECT_EQ(f.server.SchemaVersion(), EmbeddedBackendServer::kSchemaVersion);
    }
    {
        BackendFixture f(path);
        // The same player id and the 75 credits must come from the file, since this server started
        // with nothing in memory.
        EXPECT_EQ(f.Login("DEV-1"), player);
        EXPECT_EQ(f.Result("GetWallet")["glimmetCredits"], 75);
    }
    {
        // Raising the stored version by one imitates a file written by a newer schema. The
        // constructor must then throw instead of opening data it doesn't know.
        SqliteDatabase db(path);
        db.Exec("UPDATE schema_version SET version = version + 1");
    }
    EXPECT_THROW(EmbeddedBackendServer{path}, SqliteError);
    std::filesystem::remove_all(dir);
}

// The player a function acts for comes from the session, not from its arguments, and a function
// that throws leaves no trace of its writes.
TEST(EmbeddedBackend, FunctionsRunAsTheSessionsPlayerAndFailuresUndoTheirWrites) {
    BackendFixture f;
    std::string me = f.Login("DEV-1");
    std::string other = f.Login("DEV-2");
    // The login as DEV-2 moved the session there, so DEV-1 has to log in again before reporting.
    f.Login("DEV-1");
    // The body names the other player as userId, yet the stored report must belong to DEV-1. The
    // rest of the body is kept as it was sent.
    f.Result("ReportInterstitialAd", {{"userId", other}, {"advertisementId", "DEV-1"}, {"buildNumber", 42}});
    auto reports = f.server.Reports("ReportInterstitialAd");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["player"], me);
    EXPECT_EQ(reports[0]["body"]["buildNumber"], 42);

    // The function writes a large balance before it throws. Reading 0 credits afterwards shows
    // that the write was undone.
    f.server.RegisterFunction("Broken", [](FunctionContext& c, const Json&) -> Json {
        c.SetState("wallet", Json{{"glimmetCredits", 1000000}});
        throw FunctionThrow("PlayFabErrorCode.", "boom");
    });
    auto broken = f.Call("Broken");
    // A function that throws still produces a result, with the failure inside it; the client's
    // error callback is for calls that fail as a whole. The first argument of FunctionThrow
    // becomes the error's name.
    ASSERT_TRUE(broken.result && broken.result->Error);
    EXPECT_EQ(broken.result->Error->Error, "PlayFabErrorCode.");
    EXPECT_EQ(f.Result("GetWallet")["glimmetCredits"], 0);

    // An unknown function name is reported in the same way, inside a result.
    auto unknown = f.Call("NoSuchFunction");
    ASSERT_TRUE(unknown.result && unknown.result->Error);
    EXPECT_EQ(unknown.result->Error->Error, "CloudScriptNotFound");
}

}  // namespace
}  // namespace platform::sdk::backend

namespace platform::sdk::backend {
namespace {

// An empty selection opens an embedded server with the reference functions installed. An endpoint
// gives a connection without a server, so callers must check IsEmbedded before using Server().
TEST(BackendConnection, SettingsChooseTheEmbeddedServerOrAnEndpoint) {
    ManualScheduler scheduler;
    // This post function drops whatever it is given. The embedded login still completes because
    // its answer comes through the scheduler.
    auto post = [](std::function<void()>) {};
    auto embedded = BackendConnection::Open({}, scheduler.AsScheduler(), post);
    ASSERT_TRUE(embedded->IsEmbedded());
    EXPECT_TRUE(embedded->Server()->HasFunction("GetWallet"));
    embedded->Client().SetTitleId("T1");
    bool loggedIn = false;
    embedded->Client().LoginWithCustomId(
        {"DEV-1", "", true, {}}, [&](const LoginResult&) { loggedIn = true; }, nullptr);
    scheduler.Frame();
    EXPECT_TRUE(loggedIn);

    BackendSelection remote;
    // Opening the connection is all that is tested here; no call is made through the remote
    // client.
    remote.endpoint = "http://127.0.0.1:9";
    auto http = BackendConnection::Open(remote, scheduler.AsScheduler(), post);
    EXPECT_FALSE(http->IsEmbedded());
    EXPECT_EQ(http->Server(), nullptr);
    // An unsupported scheme is refused when the connection is opened, not at the first call.
    remote.endpoint = "gopher://127.0.0.1";
    EXPECT_THROW(BackendConnection::Open(remote, scheduler.AsScheduler(), post), std::invalid_argument);
}

}  // namespace
}  // namespace platform::sdk::backend
