/*
 * Describes the curve, curve link and custom animation records to the one registry it is given,
 * with the link types registered between the curve and the curve link.
 */
#include "assets/misc/MiscTypes.h"

#include "assets/links/LinkTypes.h"
#include "assets/misc/Curve.h"
#include "assets/misc/CurveLink.h"
#include "assets/misc/CustomAnimation.h"
#include "platform/json/RecordDescription.h"

namespace vantor::core {

void RegisterMiscTypes(platform::reflect::TypeRegistry& registry) {
    platform::json::DescribeRecord<shareddata::Curve>(registry);
    RegisterLinkTypes(registry);
    platform::json::DescribeRecord<shareddata::CurveLink>(registry);
    platform::json::DescribeRecord<shareddata::CustomAnimation>(registry);
}

}  // namespace vantor::core
