#pragma once
// Gives the icon for an asset link.
#include <memory>

namespace vantor::core {

class ILink;
class SpriteLink;

class ILinkIconHandler {
public:
    virtual ~ILinkIconHandler() = default;
    virtual std::shared_ptr<SpriteLink> GetIcon(const ILink& link) = 0;
};

}  // namespace vantor::core
