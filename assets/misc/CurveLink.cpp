/*
 * Evaluates the linked curve at a time and registers the link's base and address folder. The local
 * shared_ptr keeps the curve alive during the evaluation, and a null one raises the exception.
 */
#include "assets/misc/CurveLink.h"

#include "assets/links/LinkMarks.h"
#include "platform/base/Errors.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core::shareddata {

float CurveLink::Evaluate(float time) {
    std::shared_ptr<Curve> curve = Value();
    if (!curve) throw platform::NullReferenceException("The curve of link " + GetPath() + " is not loaded");
    return curve->Evaluate(time);
}

void CurveLink::Describe(platform::json::RecordBuilder<CurveLink>& record) {
    record.Base<Link>().Mark(marks::LinkFolder, std::string(shareddata::CurveLink::kLinkFolder));
}

}  // namespace vantor::core::shareddata
