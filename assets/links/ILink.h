#pragma once
// The contract of every asset link: emptiness, whether it names a value, its address and whether
// it names an object created at run time. The save storage names per-link buckets by GetPath().
#include <string>

namespace vantor::core {

class ILink {
public:
    virtual ~ILink() = default;
    virtual bool IsEmpty() const = 0;
    virtual bool HasValue() const = 0;
    virtual std::string GetPath() const = 0;
    virtual bool IsGenerated() const = 0;
};

}  // namespace vantor::core
