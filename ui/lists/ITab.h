#pragma once
// One tab of a tab bar: the text it shows and its icon (null for a tab without one).
#include <memory>
#include <string>
#include <string_view>

namespace vantor::core {
class SpriteLink;
}

namespace vantor::utils::ui {

class ITab {
public:
    static constexpr std::string_view kInterfaceName = "ITab";
    virtual ~ITab() = default;
    virtual std::string Name() const = 0;
    virtual std::shared_ptr<vantor::core::SpriteLink> Icon() const = 0;
};

}  // namespace vantor::utils::ui
