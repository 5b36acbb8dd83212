/*
 * Checks the backend client layer without a network: error names, JSON models, a recording client
 * and the answer envelope. The recording client either refuses a call through its return value or
 * keeps it until the test supplies an answer, which then reaches one of the call's two callbacks.
 * ReadEnvelope turns a body into a CallOutcome holding data or an error, and WriteEnvelope goes
 * the other way.
 */
#include <gtest/gtest.h>

#include "platform/sdk/backend/RecordingBackendClient.h"

namespace platform::sdk::backend {
namespace {

TEST(BackendErrors, NamesComeFromOneTable) {
    struct Case {
        int code;
        const char* name;
    } cases[] = {{1001, "AccountNotFound"}, {1322, "AccountDeleted"}, {1123, "ServiceUnavailable"},
                 {1000, "InvalidParams"},   {1, "InvalidResponse"},   {1074, "NotAuthenticated"},
                 {4242, "UnknownError"}};
    // The last case, 4242, has no name of its own and must fall back to "UnknownError".
    for (const auto& c : cases) {
        EXPECT_EQ(ToName(c.code), c.name) << c.code;
        EXPECT_EQ(BackendError::Make(c.code, "m").name, c.name) << c.code;
    }
}

TEST(BackendModels, LoginResultReadsWireNamesAndKeepsDefaults) {
    Json wire = Json::parse(R"({"PlayFabId":"P1","SessionTicket":"T","NewlyCreated":true,
        "InfoResultPayload":{"PlayerProfile":{"PlayerId":"P1","DisplayName":"Ann"},
                             "AccountInfo":{"FacebookInfo":{"FacebookId":"F","FullName":"Ann B"}}}})");
    auto result = wire.get<LoginResult>();
    ASSERT_TRUE(result.InfoResultPayload);
    ASSERT_TRUE(result.InfoResultPayload->PlayerProfile);
    EXPECT_EQ(result.InfoResultPayload->PlayerProfile->DisplayName, "Ann");
    // The key is missing in the wire text, so the field keeps its empty default and the read does
    // not fail.
    EXPECT_EQ(result.InfoResultPayload->PlayerProfile->AvatarUrl, "");
    EXPECT_EQ(result.InfoResultPayload->AccountInfo->FacebookInfo->FullName, "Ann B");
    Json written = result;
    // Equality with the wire object also shows that writing adds no further keys at this level.
    EXPECT_EQ(written["InfoResultPayload"]["AccountInfo"]["FacebookInfo"],
              wire["InfoResultPayload"]["AccountInfo"]["FacebookInfo"]);
    EXPECT_EQ(written["SessionTicket"], "T");
    // No payload stays absent, so a caller can tell an empty payload from an empty profile.
    auto bare = Json::parse(R"({"PlayFabId":"P1"})").get<LoginResult>();
    EXPECT_FALSE(bare.InfoResultPayload);
    // An absent payload is left out when written, not written as null.
    EXPECT_FALSE(Json(bare).contains("InfoResultPayload"));
}

TEST(BackendModels, BadTypesAndNumbersThatDoNotFitFailTheRead) {
    // 5000000000 is above the 32-bit maximum of 2147483647 and must throw, not wrap around.
    EXPECT_THROW(Json::parse(R"({"StatisticName":"s","Value":5000000000})").get<StatisticUpdate>(), std::exception);
    EXPECT_THROW(Json::parse(R"({"StatisticName":"s","Version":-1})").get<StatisticValue>(), std::exception);
    EXPECT_THROW(Json::parse(R"({"DisplayName":7})").get<UpdateUserTitleDisplayNameResult>(), std::exception);
    // An unknown enum name fails the read; it does not fall back to a default choice.
    EXPECT_THROW(Json::parse(R"({"RevisionSelection":"Newest"})").get<ExecuteCloudScriptRequest>(), std::exception);
    // The lowest 32-bit value still fits, so the range check includes its limit.
    EXPECT_EQ(Json::parse(R"({"StatisticName":"s","Value":-2147483648})").get<StatisticUpdate>().Value, INT32_MIN);
}

TEST(RecordingBackendClient, AnswersComeOnlyWhenTheTestGivesThem) {
    RecordingBackendClient client;
    client.SetTitleId("T1");
    std::vector<std::string> journal;

    ExecuteFunctionRequest call{"GetWallet", Json::object(), false};
    // Without a login the refusal comes back as the return value: neither callback runs and
    // nothing is recorded.
    auto refusal = client.ExecuteFunction(
        call, [&](const FunctionCallResult&) { journal.push_back("ran"); }, nullptr);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, kNotLoggedInRefusal);
    EXPECT_TRUE(client.Calls().empty());

    client.LoginWithCustomId(
        {"DEV-1", "", true, {true, true}}, [&](const LoginResult& r) { journal.push_back("login " + r.PlayFabId); },
        [&](const BackendError& e) { journal.push_back("error " + e.name); });
    ASSERT_EQ(client.Calls().size(), 1u);
    EXPECT_EQ(client.Calls()[0].request["TitleId"], "T1");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(client.IsClientLoggedIn());

    // The answer is read as a LoginResult, runs the success callback and leaves the client logged
    // in.
    ASSERT_TRUE(client.AnswerNext(calls::kLoginWithCustomId, {{"PlayFabId", "P1"}, {"SessionTicket", "S"}}));
    EXPECT_TRUE(client.IsClientLoggedIn());
    EXPECT_FALSE(client.Answer(0, Json::object()));  // answered once only

    // An empty return value means that the call was accepted.
    EXPECT_FALSE(client.ExecuteFunction(
        call, [&](const FunctionCallResult& r) { journal.push_back("result " + r.FunctionResult.dump()); }, nullptr));
    client.GetTitleData({}, nullptr, [&](const BackendError& e) { journal.push_back("error " + e.name); });
    // The refused attempt before the login is not counted.
    EXPECT_EQ(client.CountOf(calls::kExecuteFunction, "GetWallet"), 1u);
    // Call 0 was the login, so call 1 is the function call, and it carries the ticket from the
    // login's answer.
    EXPECT_EQ(client.Calls()[1].session, "S");
    // Returns true because a waiting call was found, although the value 1 cannot be read as text
    // and the caller gets InvalidResponse.
    EXPECT_TRUE(client.AnswerNext(calls::kGetTitleData, Json::parse(R"({"Data":{"k":1}})")));  // not a text
    // Answers are matched by call name: this call was made before GetTitleData but is answered
    // after it, as the journal order shows.
    EXPECT_TRUE(client.AnswerNextFunction({{"code", 200}}));

    client.ForgetAllCredentials();
    EXPECT_FALSE(client.IsClientLoggedIn());
    EXPECT_EQ(journal, (std::vector<std::string>{"login P1", "error InvalidResponse", R"(result {"code":200})"}));
}

}  // namespace
}  // namespace platform::sdk::backend

#include "platform/sdk/backend/BackendEnvelope.h"

namespace platform::sdk::backend {
namespace {

// A success needs an object under "data": a missing one or an array gives code 1. An error without
// a name gets it from its numeric code, so 1322 becomes "AccountDeleted".
TEST(BackendEnvelope, ReadsAnswersAndErrorsAndRefusesAnythingElse) {
    struct Case {
        const char* body;
        int code;  // 0: a success
        const char* name;
    } cases[] = {
        {R"({"code":200,"status":"OK","data":{"DisplayName":"Ann"}})", 0, ""},
        {R"({"code":400,"error":"AccountNotFound","errorCode":1001,"errorMessage":"m"})", 1001, "AccountNotFound"},
        {R"({"code":400,"errorCode":1322})", 1322, "AccountDeleted"},
        {R"({"code":200})", 1, "InvalidResponse"},
        {R"({"code":200,"data":[1]})", 1, "InvalidResponse"},
        {R"({"errorCode":"1001"})", 1, "InvalidResponse"},
        {"<html>bad gateway</html>", 1, "InvalidResponse"},
        {"", 1, "InvalidResponse"},
    };
    for (const auto& c : cases) {
        // The status is 200 for every case, the error bodies included, so the body alone decides
        // the outcome here.
        CallOutcome outcome = ReadEnvelope(c.body, 200);
        EXPECT_EQ(outcome.error ? outcome.error->code : 0, c.code) << c.body;
        if (outcome.error) {
            EXPECT_EQ(outcome.error->name, c.name) << c.body;
        }
    }
    auto error = CallOutcome::Fail(BackendError::Make(BackendErrorCode::NotAuthenticated, "log in first"));
    EXPECT_EQ(HttpStatusOf(error), 401);
    // Writing and reading back must keep the message, which cannot be derived from the code as the
    // name can.
    CallOutcome back = ReadEnvelope(WriteEnvelope(error), 401);
    ASSERT_TRUE(back.error);
    EXPECT_EQ(back.error->message, "log in first");
    EXPECT_EQ(ReadEnvelope(WriteEnvelope(CallOutcome::Ok({{"a", 1}})), 200).data, (Json{{"a", 1}}));
}

}  // namespace
}  // namespace platform::sdk::backend
