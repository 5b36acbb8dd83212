#pragma once
// A progress bar as code drives it.
#include <string_view>

namespace vantor::core {

class IProgressBar {
public:
    static constexpr std::string_view kInterfaceName = "IProgressBar";
    virtual ~IProgressBar() = default;
    virtual void SetUp(float progressNormalized) = 0;
    virtual void SetUp(int current, int total) = 0;
};

}  // namespace vantor::core
