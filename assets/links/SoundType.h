#pragma once
// The two sound channels.
namespace vantor::sound {

enum class SoundType { SFX = 0, Music = 1 };

}  // namespace vantor::sound
