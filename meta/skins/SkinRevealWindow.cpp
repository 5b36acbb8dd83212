#include "meta/skins/SkinRevealWindow.h"

#include "platform/json/RecordBuilder.h"

namespace qorvane::skinmanager {

void SkinRevealWindow::Describe(platform::json::RecordBuilder<SkinRevealWindow>& record) {
    record.Base<vantor::core::Window>();
}

}  // namespace qorvane::skinmanager
