#include "platform/reflect/SystemTypes.h"
#include "assets/misc/MiscTypes.h"

#include "assets/links/LinkMarks.h"
#include "assets/misc/AnimationCurveCodec.h"
#include "assets/links/LinkTypes.h"
#include "assets/misc/Curve.h"
#include "assets/misc/CurveLink.h"
#include "assets/misc/CustomAnimation.h"
#include "platform/assets/AssetTypes.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void RegisterMiscTypes(platform::reflect::TypeRegistry& registry) {
    using platform::json::RegisterRecord;
    platform::RegisterAssetTypes(registry);
    platform::reflect::RegisterSystemTypes(registry);
    RegisterRecord<shareddata::Curve>(registry)
        .Base<platform::DataAsset>()
        .Mark(marks::PrewarmAsset)
        .Field("curve", &shareddata::Curve::curve);
    RegisterLinkTypes(registry);
    RegisterRecord<shareddata::CurveLink>(registry)
        .Base<Link>()
        .Mark(marks::LinkFolder, std::string(shareddata::CurveLink::kLinkFolder));
    RegisterRecord<shareddata::CustomAnimation>(registry)
        .Field("curve", &shareddata::CustomAnimation::curve)
        .Field("duration", &shareddata::CustomAnimation::duration);
}

}  // namespace vantor::core
