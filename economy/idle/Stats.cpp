/*
 * Describes the stat tables and their entries for serialization. A table has one field, its list
 * of entries, so a macro writes those six functions; the entries differ in their fields and are
 * written out by hand.
 */
#include "economy/idle/Stats.h"

#include "assets/values/BigNumberCodec.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::idle {

// Works for any stat class because the header's macro gives them all a member named "stats". The
// macro is removed again after its last use.
#define TESSARY_DESCRIBE_STAT(Name) \
    void Name::Describe(platform::json::RecordBuilder<Name>& record) { record.Field("stats", &Name::stats); }

TESSARY_DESCRIBE_STAT(IntStat)
TESSARY_DESCRIBE_STAT(FloatStat)
TESSARY_DESCRIBE_STAT(BigNumberStat)
TESSARY_DESCRIBE_STAT(IntStatRanged)
TESSARY_DESCRIBE_STAT(FloatStatRanged)
TESSARY_DESCRIBE_STAT(BigNumberStatRange)
#undef TESSARY_DESCRIBE_STAT

void IntStat::Entry::Describe(platform::json::RecordBuilder<Entry>& record) {
    // Fields are listed in the order in which the header declares them, which is level first for
    // this entry and value first for the others.
    record.Field("level", &Entry::level).Field("value", &Entry::value);
}
void FloatStat::Entry::Describe(platform::json::RecordBuilder<Entry>& record) {
    record.Field("value", &Entry::value).Field("level", &Entry::level);
}
void BigNumberStat::Entry::Describe(platform::json::RecordBuilder<Entry>& record) {
    record.Field("value", &Entry::value).Field("level", &Entry::level);
}
// The ranged entries store their two bounds instead of a single level; tilLevel is the first level
// no longer covered.
void IntStatRanged::Entry::Describe(platform::json::RecordBuilder<Entry>& record) {
    record.Field("value", &Entry::value).Field("fromLevel", &Entry::fromLevel).Field("tilLevel", &Entry::tilLevel);
}
void FloatStatRanged::Entry::Describe(platform::json::RecordBuilder<Entry>& record) {
    record.Field("value", &Entry::value).Field("fromLevel", &Entry::fromLevel).Field("tilLevel", &Entry::tilLevel);
}
void BigNumberStatRange::Entry::Describe(platform::json::RecordBuilder<Entry>& record) {
    record.Field("value", &Entry::value).Field("fromLevel", &Entry::fromLevel).Field("tilLevel", &Entry::tilLevel);
}

}  // namespace qorvane::idle
