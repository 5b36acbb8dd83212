#include "meta/skins/SkinRevealWindow.h"

#include "meta/skins/SkinPreview.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::skinmanager {

void SkinRevealWindow::OnStartShowing(const shareddata::skins::SkinLinkPtr& skin) {
    WindowWithArgs::OnStartShowing(skin);
    if (SkinPreview* shown = preview.Get()) shown->SetUp(skin, true, true);
}

void SkinRevealWindow::Describe(platform::json::RecordBuilder<SkinRevealWindow>& record) {
    record.Base<vantor::core::Window>().Field("preview", &SkinRevealWindow::preview);
}

}  // namespace qorvane::skinmanager
