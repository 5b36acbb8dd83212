#pragma once
// An asset that wants to know the link it was first reached through.
#include <memory>

namespace vantor::core {

class ILink;
class Link;

class ILinked {
public:
    virtual ~ILinked() = default;
    virtual std::shared_ptr<ILink> GetLink() const = 0;
    virtual void SetLink(const std::shared_ptr<Link>& link) = 0;
};

}  // namespace vantor::core
