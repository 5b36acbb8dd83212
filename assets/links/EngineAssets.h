#pragma once
// Engine asset kinds that links name and that the content catalog holds as pictures, materials
// and clips. The asset system makes them through the loaders that the drawing and sound layers
// install for their kinds (AssetSystem::SetLoader); the link layer needs only the kind.
#include <string_view>

#include "platform/assets/Asset.h"

namespace vantor::core {

class Sprite : public platform::Asset {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.Sprite";
    static constexpr std::string_view kModuleName = "Vantor.Core";
};

class Texture2D : public platform::Asset {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.Texture2D";
    static constexpr std::string_view kModuleName = "Vantor.Core";
};

class Material : public platform::Asset {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.Material";
    static constexpr std::string_view kModuleName = "Vantor.Core";
};

class AudioClip : public platform::Asset {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.AudioClip";
    static constexpr std::string_view kModuleName = "Vantor.Core";
};

}  // namespace vantor::core
