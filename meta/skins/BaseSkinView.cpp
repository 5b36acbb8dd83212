/*
 * Describes the skin view as a component that offers both the IView and ISkinView interfaces.
 */
#include "meta/skins/BaseSkinView.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::skinmanager {

void BaseSkinView::Describe(platform::json::RecordBuilder<BaseSkinView>& record) {
    record.Base<platform::Component>().Interface<vantor::core::IView>().Interface<ISkinView>();
}

}  // namespace qorvane::skinmanager
