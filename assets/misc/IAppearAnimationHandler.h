#pragma once
#include <string_view>

namespace vantor::core {

// Poses an animated element at a normalised time from 0 to 1 of its show or hide.
class IAppearAnimationHandler {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.IAppearAnimationHandler";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    static constexpr std::string_view kInterfaceName = "IAppearAnimationHandler";
    virtual ~IAppearAnimationHandler() = default;
    virtual void ProcessShowing(float timeNormalized) = 0;
    virtual void ProcessHiding(float timeNormalized) = 0;
};

}  // namespace vantor::core
