#pragma once
// A link to a view template (address folder "Views"): an object template whose root carries an
// IView. Key of the view factory's pools.
#include <memory>
#include <string_view>

#include "assets/links/LinkToPrefab.h"
#include "assets/views/IView.h"

namespace vantor::core {

class ViewLink : public LinkToPrefab<IView> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.ViewLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    static constexpr std::string_view kLinkFolder = "Views";

    using LinkToPrefab::LinkToPrefab;
    ViewLink() = default;

    // The one "null" view link, made on first use.
    static const std::shared_ptr<ViewLink>& Empty() {
        static const std::shared_ptr<ViewLink> empty = Link::CreateNull<ViewLink>();
        return empty;
    }
};

}  // namespace vantor::core
