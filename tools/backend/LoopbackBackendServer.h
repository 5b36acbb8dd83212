#pragma once
// The reference backend behind HTTP on 127.0.0.1 (cpp-httplib): POST /Client/{CallName} answers
// the call through an EmbeddedBackendServer in the envelope of platform/sdk/backend/BackendEnvelope.h,
// after the server's answer-delay lever for that call, if any.
//
// POST /Admin/{Lever} moves the server's test levers (SetTitleData, SetWallet, SetLiveVersion,
// SetCountry, AdvanceClock, SetAnswerDelay, PlayerOfCustomId, and the social directory's
// SocialSignIn and AddSocialFriends). They exist only when an admin key
// is configured, and answer only a request whose "X-Admin-Key" header holds that key; the key is
// never logged.
#include <memory>
#include <string>
#include <thread>

#include "platform/sdk/backend/EmbeddedBackendServer.h"

namespace httplib {
class Server;
}

namespace tessary::backend {

class LoopbackBackendServer {
public:
    // `adminKey` "": no admin levers.
    LoopbackBackendServer(platform::sdk::backend::EmbeddedBackendServer& server, std::string adminKey);
    ~LoopbackBackendServer();

    // Binds 127.0.0.1:`port` (0: any free port); returns the port, or -1 when it cannot bind.
    int Bind(int port);
    // Serves until Stop (blocks).
    void Serve();
    // Serves on a thread of its own.
    void Start();
    void Stop();

private:
    void Route();
    // The social directory's levers (SocialSignIn {name} -> {id, name, accessToken}, AddSocialFriends
    // {id, friendId}); false for another lever name. Throws for bad arguments.
    bool SocialLever(const std::string& lever, const platform::sdk::backend::Json& args,
                     platform::sdk::backend::Json& answer);

    platform::sdk::backend::EmbeddedBackendServer& server_;
    std::string adminKey_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
};

}  // namespace tessary::backend
