#pragma once
// Gives the icon for an asset link.
#include <memory>

#include <string_view>

namespace vantor::core {

class ILink;
class SpriteLink;

class ILinkIconHandler {
public:
    static constexpr std::string_view kInterfaceName = "ILinkIconHandler";
    virtual ~ILinkIconHandler() = default;
    virtual std::shared_ptr<SpriteLink> GetIcon(const ILink& link) = 0;
};

}  // namespace vantor::core
