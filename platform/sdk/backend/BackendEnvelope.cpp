/*
 * Turns a call's outcome into the JSON text that travels over HTTP, and such text back into an
 * outcome. WriteEnvelope takes the number for "code" from HttpStatusOf. ReadEnvelope tells failure
 * from success by the presence of "errorCode", not by the HTTP status, which it only quotes in its
 * own error messages. Text that cannot be read comes back as a failed outcome, so callers have one
 * error path.
 */
#include "platform/sdk/backend/BackendEnvelope.h"

namespace platform::sdk::backend {

int HttpStatusOf(const CallOutcome& outcome) {
    if (!outcome.error) return 200;
    if (outcome.error->Is(BackendErrorCode::NotAuthenticated)) return 401;
    if (outcome.error->Is(BackendErrorCode::ServiceUnavailable)) return 503;
    if (outcome.error->Is(BackendErrorCode::InternalServerError)) return 500;
    // Codes without a line above share 400: account not found (1001) and account deleted (1322)
    // both travel as 400, and only errorCode tells them apart.
    return 400;
}

std::string WriteEnvelope(const CallOutcome& outcome) {
    int status = HttpStatusOf(outcome);
    if (!outcome.error) return Json{{"code", status}, {"status", "OK"}, {"data", outcome.data}}.dump();
    return Json{{"code", status},
                {"status", status == 401   ? "Unauthorized"
                           : status == 503 ? "ServiceUnavailable"
                                           : "BadRequest"},
                {"error", outcome.error->name},
                {"errorCode", outcome.error->code},
                {"errorMessage", outcome.error->message}}
        .dump();
}

CallOutcome ReadEnvelope(const std::string& body, int httpStatus) {
    auto invalid = [&](const std::string& why) {
        return CallOutcome::Fail(BackendError::Make(
            BackendErrorCode::InvalidResponse,
            "the backend's answer (HTTP " + std::to_string(httpStatus) + ") is not an envelope: " + why));
    };
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // rejects along with arrays and bare values.
    Json envelope = Json::parse(body, nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object()) return invalid("not a JSON object");
    auto errorCode = envelope.find("errorCode");
    if (errorCode != envelope.end()) {
        if (!errorCode->is_number_integer()) return invalid("errorCode is not an integer");
        int code = errorCode->get<int>();
        // The table's name goes in first, so an envelope without a usable "error" still has one:
        // 1001 alone reads as AccountNotFound.
        BackendError error = BackendError::Make(code, "");
        auto name = envelope.find("error");
        if (name != envelope.end() && name->is_string() && !name->get<std::string>().empty()) error.name = *name;
        auto message = envelope.find("errorMessage");
        if (message != envelope.end() && message->is_string()) error.message = *message;
        return CallOutcome::Fail(std::move(error));
    }
    auto data = envelope.find("data");
    if (data == envelope.end() || !data->is_object()) return invalid("no data");
    return CallOutcome::Ok(*data);
}

}  // namespace platform::sdk::backend
