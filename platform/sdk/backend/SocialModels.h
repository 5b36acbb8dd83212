#pragma once
// The records of the social-account calls: a login by a social network's access token, linking and
// unlinking that account, and linking a device to the account.
#include <string>

#include "platform/sdk/backend/BackendModels.h"

namespace platform::sdk::backend {

struct LoginWithFacebookRequest {
    std::string AccessToken;
    // Empty: the client's title id.
    std::string TitleId;
    // This server makes an account for a known social account that has none unless this is false.
    bool CreateAccount = true;
    InfoRequestParams InfoRequestParameters;
};

struct LinkFacebookAccountRequest {
    std::string AccessToken;
    // Moves the social account over from another player.
    bool ForceLink = false;
};

struct UnlinkFacebookAccountRequest {};

struct LinkAndroidDeviceIdRequest {
    std::string AndroidDevice;
    std::string AndroidDeviceId;
    std::string OS;
    bool ForceLink = false;
};

struct LinkIosDeviceIdRequest {
    std::string DeviceId;
    std::string DeviceModel;
    std::string OS;
    bool ForceLink = false;
};

namespace calls {
inline constexpr const char* kLoginWithFacebook = "LoginWithFacebook";
inline constexpr const char* kLinkFacebookAccount = "LinkFacebookAccount";
inline constexpr const char* kUnlinkFacebookAccount = "UnlinkFacebookAccount";
inline constexpr const char* kLinkAndroidDeviceId = "LinkAndroidDeviceID";
inline constexpr const char* kLinkIosDeviceId = "LinkIOSDeviceID";
}  // namespace calls

void to_json(Json& j, const LoginWithFacebookRequest& v);
void from_json(const Json& j, LoginWithFacebookRequest& v);
void to_json(Json& j, const LinkFacebookAccountRequest& v);
void from_json(const Json& j, LinkFacebookAccountRequest& v);
void to_json(Json& j, const UnlinkFacebookAccountRequest& v);
void from_json(const Json& j, UnlinkFacebookAccountRequest& v);
void to_json(Json& j, const LinkAndroidDeviceIdRequest& v);
void from_json(const Json& j, LinkAndroidDeviceIdRequest& v);
void to_json(Json& j, const LinkIosDeviceIdRequest& v);
void from_json(const Json& j, LinkIosDeviceIdRequest& v);

}  // namespace platform::sdk::backend
