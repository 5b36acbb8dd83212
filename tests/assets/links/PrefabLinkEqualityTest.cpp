// Template links of different component types (a window link beside a view link) are the same
// link when their paths are, and only then.
#include <gtest/gtest.h>

#include <memory>
#include <unordered_set>

#include "assets/links/LinkToPrefab.h"
#include "assets/links/ViewLink.h"
#include "platform/core/Component.h"

namespace {

using namespace vantor::core;

// Stands for a window component: a link to it has the shape of the windows' link.
class ScreenComponent : public platform::Component {};
class ScreenLink : public LinkToPrefab<ScreenComponent> {
public:
    explicit ScreenLink(std::string path) : LinkToPrefab<ScreenComponent>(std::move(path)) {}
};

TEST(PrefabLinkEquality, WindowAndViewLinksOfOnePathAreEqual) {
    struct Case {
        const char* window;
        const char* view;
        bool equal;
    };
    const Case cases[] = {{"UI/Shop", "UI/Shop", true}, {"UI/Shop", "UI/Shop2", false}, {"UI/Shop", "ui/shop", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " / " + c.view);
        auto window = std::make_shared<ScreenLink>(c.window);
        auto view = std::make_shared<ViewLink>(c.view);
        EXPECT_EQ(Link::AreEqual(window, view), c.equal);
        EXPECT_EQ(Link::AreEqual(view, window), c.equal);
        EXPECT_EQ(static_cast<const Link&>(*window) == static_cast<const Link&>(*view), c.equal);
        if (c.equal) {
            EXPECT_EQ(window->GetHashCode(), view->GetHashCode());
        }
    }
}

}  // namespace
