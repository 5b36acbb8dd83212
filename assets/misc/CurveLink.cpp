#include "assets/misc/CurveLink.h"

#include "platform/base/Errors.h"

namespace vantor::core::shareddata {

float CurveLink::Evaluate(float time) {
    std::shared_ptr<Curve> curve = Value();
    if (!curve) throw platform::NullReferenceException("The curve of link " + GetPath() + " is not loaded");
    return curve->Evaluate(time);
}

}  // namespace vantor::core::shareddata
