#pragma once
// The HTTP transport's one JSON envelope per answer, shared by the client and the server program:
//   {"code":200,"status":"OK","data":{...}}
//   {"code":400,"status":"BadRequest","error":"<Name>","errorCode":1001,"errorMessage":"..."}
// A call is POST {endpoint}/Client/{CallName} with the request record as its body and, after a
// login, the session ticket in the "X-Authorization" header.
#include <string>

#include "platform/sdk/backend/JsonBackendClient.h"

namespace platform::sdk::backend {

inline constexpr const char* kSessionHeader = "X-Authorization";
inline constexpr const char* kCallPathPrefix = "/Client/";

// The HTTP status an outcome travels with (200, or 400/401/503 for errors).
int HttpStatusOf(const CallOutcome& outcome);
std::string WriteEnvelope(const CallOutcome& outcome);
// Reads an envelope; anything else reads as InvalidResponse.
CallOutcome ReadEnvelope(const std::string& body, int httpStatus);

}  // namespace platform::sdk::backend
