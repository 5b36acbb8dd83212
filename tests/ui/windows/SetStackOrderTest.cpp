// Setting a layer's stack from links keeps the order of the links, also when a later link's
// template arrives before an earlier one's.
#include <gtest/gtest.h>

#include "tests/ui/windows/WindowsFixture.h"

using namespace wintest;

TEST_F(WindowsFixture, SetStackKeepsTheLinksOrderWhateverLoadsFirst) {
    Template<PopP>(false, true, "Links/P");
    Template<PopQ>(false, true, "Links/Q");
    Template<FullA>(false, true, "Links/A");
    // The first link's template answers only when released.
    std::map<std::string, PromisePtr<Window*>> held;
    manager->templateLoader = [this, &held](const std::string& address) -> IPromisePtr<Window*> {
        ++loads[address];
        if (address == "Links/P") {
            auto pending = Promise<Window*>::Create();
            held[address] = pending;
            return pending;
        }
        return Promise<Window*>::Resolved(templates.at(address));
    };
    Init();
    bool done = false;
    manager->SetStack(CanvasType::Window, {WindowLink("Links/P"), WindowLink("Links/Q"), WindowLink("Links/A")})
        ->Done([&] { done = true; });
    Frames(2);
    EXPECT_FALSE(done);
    ASSERT_EQ(held.count("Links/P"), 1u);
    held["Links/P"]->Resolve(templates.at("Links/P"));
    Settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"PopP", "PopQ", "FullA"}));
}
