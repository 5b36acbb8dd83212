#pragma once
// An appear animation driven from outside: the window loop calls one of these every frame with a
// time from 0 up to below 1, and once more with exactly 1.
#include <string_view>

namespace vantor::core {

class IAppearAnimationHandler {
public:
    static constexpr std::string_view kInterfaceName = "IAppearAnimationHandler";
    virtual ~IAppearAnimationHandler() = default;
    virtual void ProcessShowing(float timeNormalized) = 0;
    virtual void ProcessHiding(float timeNormalized) = 0;
};

}  // namespace vantor::core
