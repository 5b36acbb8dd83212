/*
 * Serves a backend object over HTTP on the loopback address, with one route for client calls and
 * one for admin levers. The constructor registers both routes; Bind must then come before Serve or
 * Start, which listen on the socket that Bind opened. A client request is parsed, handed to the
 * backend and held for any delay before its outcome is written as status and envelope. An admin
 * request passes a key check, then a chain of lever names that falls through to SocialLever, with
 * exceptions turned into status 400.
 */
#include "tools/backend/LoopbackBackendServer.h"

#include <httplib.h>

#include <chrono>

#include "platform/sdk/backend/BackendEnvelope.h"

namespace tessary::backend {

using platform::sdk::backend::BackendError;
using platform::sdk::backend::BackendErrorCode;
using platform::sdk::backend::CallOutcome;
using platform::sdk::backend::Json;

namespace {

constexpr size_t kMaxRequestBytes = 1u << 20;

// Compares without stopping at the first difference, so the time taken tells nothing of the key.
bool SameKey(const std::string& given, const std::string& key) {
    if (given.size() != key.size()) return false;
    unsigned char diff = 0;
    // XOR gives zero for equal bytes and OR keeps a difference once found: 'a' against 'c' gives
    // 0x61 ^ 0x63 = 0x02, and diff stays nonzero to the end.
    for (size_t i = 0; i < key.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ key[i]);
    return diff == 0;
}

void Answer(httplib::Response& res, const CallOutcome& outcome) {
    res.status = platform::sdk::backend::HttpStatusOf(outcome);
    res.set_content(platform::sdk::backend::WriteEnvelope(outcome), "application/json");
}

}  // namespace

LoopbackBackendServer::LoopbackBackendServer(platform::sdk::backend::EmbeddedBackendServer& server,
                                             std::string adminKey)
    : server_(server), adminKey_(std::move(adminKey)), http_(std::make_unique<httplib::Server>()) {
    Route();
}

// Stop comes before join because the thread stays inside Serve until the listener ends. Destroying
// a std::thread that is still joinable would terminate the process.
LoopbackBackendServer::~LoopbackBackendServer() {
    Stop();
    if (thread_.joinable()) thread_.join();
}

int LoopbackBackendServer::Bind(int port) {
    if (port == 0) return http_->bind_to_any_port("127.0.0.1");
    return http_->bind_to_port("127.0.0.1", port) ? port : -1;
}

void LoopbackBackendServer::Serve() { http_->listen_after_bind(); }

// Returns once the listener reports that it is running, so a caller can send requests straight
// after.
void LoopbackBackendServer::Start() {
    thread_ = std::thread([this] { Serve(); });
    while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackBackendServer::Stop() { http_->stop(); }

void LoopbackBackendServer::Route() {
    http_->set_payload_max_length(kMaxRequestBytes);
    // Headers and body leave in separate writes; without this each answer waits for a delayed ACK.
    http_->set_tcp_nodelay(true);
    http_->Post(R"(/Client/([A-Za-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::string call = req.matches[1];
        // The last argument turns parse exceptions off, so bad text yields a discarded value to
        // test for.
        Json request = Json::parse(req.body, nullptr, false);
        if (request.is_discarded()) {
            Answer(res, CallOutcome::Fail(BackendError::Make(BackendErrorCode::InvalidParams, "the body is not JSON")));
            return;
        }
        // The call is handled before the delay, so waiting holds back the answer and not the
        // call's effect.
        CallOutcome outcome = server_.Handle(req.get_header_value("X-Authorization"), call, request);
        double delay = server_.AnswerDelay(call, request);
        if (delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        Answer(res, outcome);
    });
    http_->Post(R"(/Admin/([A-Za-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
        // A missing header reads as an empty string, which would equal an empty key, so the empty
        // key is refused first.
        if (adminKey_.empty() || !SameKey(req.get_header_value("X-Admin-Key"), adminKey_)) {
            res.status = 404;
            return;
        }
        std::string lever = req.matches[1];
        Json args = Json::parse(req.body, nullptr, false);
        Json answer = Json::object();
        try {
            // Text that failed to parse is a discarded value and not an object, so it is answered
            // with 400 here too, as are missing keys, for which at() throws.
            if (!args.is_object()) throw std::invalid_argument("the body must be a JSON object");
            if (lever == "SetTitleData") {
                server_.SetTitleData(args.at("TitleId"), args.at("Key"), args.at("Value"));
            } else if (lever == "SetWallet") {
                server_.SetWallet(args.at("PlayFabId"), args.at("glimmetCredits"), args.value("creditsWithdrawn", 0));
            } else if (lever == "SetLiveVersion") {
                server_.SetLiveVersion(args.at("bundleId"), args.at("version"));
            } else if (lever == "SetCountry") {
                server_.SetCountry(args.value("PlayFabId", ""), args.at("country"));
            } else if (lever == "AdvanceClock") {
                server_.AdvanceClock(args.at("seconds"));
            } else if (lever == "SetAnswerDelay") {
                server_.SetAnswerDelay(args.at("name"), args.at("seconds"));
            } else if (lever == "PlayerOfCustomId") {
                auto player = server_.PlayerOfCustomId(args.at("TitleId"), args.at("CustomId"));
                answer["PlayFabId"] = player ? Json(*player) : Json();
            } else if (!SocialLever(lever, args, answer)) {
                res.status = 404;
                return;
            }
        } catch (const std::exception& e) {
            res.status = 400;
            res.set_content(Json{{"error", e.what()}}.dump(), "application/json");
            return;
        }
        res.set_content(answer.dump(), "application/json");
    });
}

}  // namespace tessary::backend
