/*
 * Binds the saved field names of the level config and its chance pairs to their members, for the
 * type registry to use.
 */
#include "game/puzzle/LevelConfig.h"

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "platform/assets/DataAsset.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/render/MaterialCodec.h"

namespace tessary::configs {

void ChancePair::Describe(platform::json::RecordBuilder<ChancePair>& record) {
    // The chance is a weight relative to the other pairs, not a percentage: weights 3 and 1 pick
    // the first pair three times in four.
    record.Field("amount", &ChancePair::amount).Field("chance", &ChancePair::chance);
}

void LevelConfig::Describe(platform::json::RecordBuilder<LevelConfig>& record) {
    // The strings are the keys in saved assets, so changing one cuts existing data off from its
    // member.
    record.Base<platform::DataAsset>()
        .Field("player", &LevelConfig::player)
        .Field("cameraOffset", &LevelConfig::cameraOffset)
        .Field("confettiSfx", &LevelConfig::confettiSfx)
        .Field("swipeSfx", &LevelConfig::swipeSfx)
        .Field("coin", &LevelConfig::coin)
        .Field("key", &LevelConfig::key)
        .Field("giftItemEveryLevel", &LevelConfig::giftItemEveryLevel)
        .Field("chanceOfKey", &LevelConfig::chanceOfKey)
        .Field("itemsAmountChance", &LevelConfig::itemsAmountChance);
}

}  // namespace tessary::configs
