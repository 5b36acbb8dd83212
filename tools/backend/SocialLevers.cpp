// The social directory over the admin levers: the stand-in of the social network for clients of
// tessary-backend (a test or tool signs a name in and hands the token to the game).
#include "tools/backend/LoopbackBackendServer.h"

namespace tessary::backend {

using platform::sdk::backend::Json;

bool LoopbackBackendServer::SocialLever(const std::string& lever, const Json& args, Json& answer) {
    if (lever == "SocialSignIn") {
        auto account = server_.SocialSignIn(args.at("name").get<std::string>());
        answer = Json{{"id", account.id}, {"name", account.name}, {"accessToken", account.accessToken}};
        return true;
    }
    if (lever == "AddSocialFriends") {
        server_.AddSocialFriends(args.at("id").get<std::string>(), args.at("friendId").get<std::string>());
        return true;
    }
    return false;
}

}  // namespace tessary::backend
