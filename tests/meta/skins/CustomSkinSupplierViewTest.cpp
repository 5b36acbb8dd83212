// The selector's widget for a skin with a supplier of its own: what it shows, and paying by clicks.
#include <gtest/gtest.h>

#include "meta/skins/CustomSkinSupplierView.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PointerEventData.h"
#include "tests/meta/skins/SkinSupplierFixture.h"
#include "ui/adapters/IProgressBar.h"
#include "ui/adapters/IText.h"

namespace skintest {
namespace {

using platform::GameObject;
using qorvane::skinmanager::CustomSkinSupplierView;

struct Steps : platform::Component, vantor::core::IProgressBar {
    std::pair<int, int> shown{-1, -1};
    void SetUp(float) override {}
    void SetUp(int current, int total) override { shown = {current, total}; }
};

struct Label : platform::Component, vantor::core::IText {
    std::string text;
    platform::Color Color() const override { return {}; }
    void SetColor(platform::Color) override {}
    std::string Text() const override { return text; }
    void SetText(std::string value) override { text = std::move(value); }

protected:
    std::function<void(const std::string&)> BeginAsync(std::string) override { return nullptr; }
};

class CustomSupplierWidget : public SupplierFixture {
protected:
    void SetUp() override {
        SupplierFixture::SetUp();
        auto content = SupplierContent();
        Put(content, {"Skins/E", platform::AssetKind::DataAsset, "Qorvane.SharedData.Skins.Skin",
                      SkinJson(false, false, "Suppliers/Ads")});
        Boot(content);
        widget = object->AddComponent<CustomSkinSupplierView>();
        widget->progress = vantor::core::ProgressBar(steps->gameObject());
        widget->description = vantor::core::GenericText(label->gameObject());
        widget->availabilityBlocker = blocker;
    }
    void TearDown() override {
        GameObject::Destroy(object);
        runtime.Step(1.0f / 60.0f);
        SupplierFixture::TearDown();
    }
    void Click() {
        platform::ui::PointerEventData data;
        widget->OnPointerClick(data);
    }

    GameObject* object = GameObject::Create("Supplier");
    Steps* steps = GameObject::Create("Progress", &object->transform())->AddComponent<Steps>();
    Label* label = GameObject::Create("Description", &object->transform())->AddComponent<Label>();
    GameObject* blocker = GameObject::Create("Blocker", &object->transform());
    CustomSkinSupplierView* widget = nullptr;
};

TEST_F(CustomSupplierWidget, ClicksPayAdByAdThenObtainTheSkinAndTheWidgetGoes) {
    ads->rewardedReady = true;
    widget->SetUp(S("E"));
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(steps->shown, std::make_pair(0, 3));
    EXPECT_EQ(label->text, "watch_ad_progress(0/3)");
    EXPECT_FALSE(blocker->activeSelf());
    Click();
    Click();
    EXPECT_EQ(steps->shown, std::make_pair(2, 3));
    EXPECT_EQ(label->text, "watch_ad_progress(2/3)");
    EXPECT_FALSE(std::get<0>(manager->GetSkinInfo(S("E"))));
    Click();
    EXPECT_TRUE(std::get<0>(manager->GetSkinInfo(S("E"))));
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(wrapper->calls.size(), 3u);
}

TEST_F(CustomSupplierWidget, ShowsTheBlockerWhileUnavailableAndGoesForOtherSkins) {
    ads->rewardedReady = false;
    widget->SetUp(S("E"));
    EXPECT_TRUE(object->activeSelf());
    EXPECT_TRUE(blocker->activeSelf());
    widget->SetUp(S("B"));  // no supplier of its own
    EXPECT_FALSE(object->activeSelf());
    widget->SetUp(S("D"));  // a message only: no steps
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FALSE(steps->gameObject()->activeSelf());
    EXPECT_EQ(label->text, "from_chests");
    Click();  // never paid: the skin stays locked
    EXPECT_FALSE(std::get<0>(manager->GetSkinInfo(S("D"))));
}

}  // namespace
}  // namespace skintest
