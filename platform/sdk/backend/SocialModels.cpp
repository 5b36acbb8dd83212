/*
 * Turns the social login and linking requests into JSON and back, through the to_json and
 * from_json overloads that the JSON library finds by argument type. Each reader first requires an
 * object, naming its call for the error, and then fills the record in place under the keys its
 * writer uses. Flags are written only when they differ from the struct's default, so an absent key
 * stands for that default.
 */
#include "platform/sdk/backend/SocialModels.h"

#include "platform/sdk/backend/ModelCodec.h"

namespace platform::sdk::backend {

using namespace codec;

void to_json(Json& j, const LoginWithFacebookRequest& v) {
    j = Json{
        {"AccessToken", v.AccessToken}, {"TitleId", v.TitleId}, {"InfoRequestParameters", v.InfoRequestParameters}};
    // CreateAccount defaults to true, so only false needs sending; ForceLink in the link requests
    // defaults to false and is sent only when true.
    if (!v.CreateAccount) j["CreateAccount"] = false;
}
void from_json(const Json& j, LoginWithFacebookRequest& v) {
    RequireObject(j, "LoginWithFacebook");
    Read(j, "AccessToken", v.AccessToken);
    Read(j, "TitleId", v.TitleId);
    Read(j, "CreateAccount", v.CreateAccount);
    Read(j, "InfoRequestParameters", v.InfoRequestParameters);
}

void to_json(Json& j, const LinkFacebookAccountRequest& v) {
    j = Json{{"AccessToken", v.AccessToken}};
    if (v.ForceLink) j["ForceLink"] = true;
}
void from_json(const Json& j, LinkFacebookAccountRequest& v) {
    RequireObject(j, "LinkFacebookAccount");
    Read(j, "AccessToken", v.AccessToken);
    Read(j, "ForceLink", v.ForceLink);
}

// Json::object() gives {}, where a default Json would be null and not the object that the reader
// requires.
void to_json(Json& j, const UnlinkFacebookAccountRequest&) { j = Json::object(); }
void from_json(const Json& j, UnlinkFacebookAccountRequest&) { RequireObject(j, "UnlinkFacebookAccount"); }

void to_json(Json& j, const LinkAndroidDeviceIdRequest& v) {
    j = Json{{"AndroidDevice", v.AndroidDevice}, {"AndroidDeviceId", v.AndroidDeviceId}, {"OS", v.OS}};
    if (v.ForceLink) j["ForceLink"] = true;
}
void from_json(const Json& j, LinkAndroidDeviceIdRequest& v) {
    RequireObject(j, "LinkAndroidDeviceID");
    Read(j, "AndroidDevice", v.AndroidDevice);
    Read(j, "AndroidDeviceId", v.AndroidDeviceId);
    Read(j, "OS", v.OS);
    Read(j, "ForceLink", v.ForceLink);
}

void to_json(Json& j, const LinkIosDeviceIdRequest& v) {
    j = Json{{"DeviceId", v.DeviceId}, {"DeviceModel", v.DeviceModel}, {"OS", v.OS}};
    if (v.ForceLink) j["ForceLink"] = true;
}
void from_json(const Json& j, LinkIosDeviceIdRequest& v) {
    RequireObject(j, "LinkIOSDeviceID");
    Read(j, "DeviceId", v.DeviceId);
    Read(j, "DeviceModel", v.DeviceModel);
    Read(j, "OS", v.OS);
    Read(j, "ForceLink", v.ForceLink);
}

}  // namespace platform::sdk::backend
