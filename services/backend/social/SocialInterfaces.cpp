/*
 * Tells the record system that each of the two social interfaces extends IModule, which lets a
 * module behind either one be described and looked up as a module.
 */
#include "platform/json/RecordBuilder.h"
#include "services/backend/social/IFacebookCloudAuthentication.h"
#include "services/backend/social/IFacebookProfile.h"

namespace qorvane::core {

void IFacebookProfile::Describe(platform::json::RecordBuilder<IFacebookProfile>& record) {
    record.Interface<vantor::core::IModule>();
}

void IFacebookCloudAuthentication::Describe(platform::json::RecordBuilder<IFacebookCloudAuthentication>& record) {
    record.Interface<vantor::core::IModule>();
}

}  // namespace qorvane::core
