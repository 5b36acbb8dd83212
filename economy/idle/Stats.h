/*
 * Looks up a value for a level in a designer-filled table. One macro generates the six stat
 * classes from a value type, the entry's fields and a match expression, and they share a single
 * search template. The search runs in list order and calls the entry's own Matches, so exact and
 * ranged tables differ just in that expression.
 */
#pragma once
// Per-level value tables. GetValue(level): the first entry that matches the level, else the last
// entry, else the value type's zero. The exact tables match `level` equal to the asked one, the
// ranged ones fromLevel <= level < tilLevel.
#include <string_view>
#include <vector>

#include "assets/values/BigNumber.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::idle {

class BaseStat {
public:
    virtual ~BaseStat() = default;
};

namespace detail {
// A linear scan, so entries need no sorting, but order matters twice: the first of two matching
// entries wins, and the last entry answers for unmatched levels.
template <typename Entry, typename V>
V LookUp(const std::vector<Entry>& stats, int level) {
    if (stats.empty()) return V{};
    for (const Entry& entry : stats)
        if (entry.Matches(level)) return entry.value;
    // Reached for levels below the table and in gaps as well as above it. With entries for levels
    // 1 and 2 holding 10 and 20, level 5 gives 20, and so does level 0.
    return stats.back().value;
}
}  // namespace detail

// EntryFields is one macro argument made of several declarations, which works because they are
// separated by semicolons; a comma would start the next argument. MatchExpr can use the entry's
// fields and the parameter "asked".
#define TESSARY_IDLE_STAT(Name, V, EntryFields, MatchExpr)                                \
    class Name : public BaseStat {                                                        \
    public:                                                                               \
        static constexpr std::string_view kTypeName = "Qorvane.Idle." #Name;              \
        static constexpr std::string_view kModuleName = "Qorvane.MobileTools";            \
        class Entry {                                                                     \
        public:                                                                           \
            static constexpr std::string_view kTypeName = "Qorvane.Idle." #Name "+Entry"; \
            static constexpr std::string_view kModuleName = "Qorvane.MobileTools";        \
            EntryFields;                                                                  \
            bool Matches(int asked) const { return MatchExpr; }                           \
            static void Describe(platform::json::RecordBuilder<Entry>& record);           \
        };                                                                                \
        std::vector<Entry> stats;                                                         \
        V GetValue(int level) const { return detail::LookUp<Entry, V>(stats, level); }    \
        static void Describe(platform::json::RecordBuilder<Name>& record);                \
    };

// In the ranged tables the upper bound is exclusive, so neighbours can share a number: with ranges
// 0 to 10 and 10 to 20, level 10 matches the second one alone.
TESSARY_IDLE_STAT(IntStat, int, int level = 0; int value = 0, level == asked)
TESSARY_IDLE_STAT(FloatStat, float, float value = 0; int level = 0, level == asked)
TESSARY_IDLE_STAT(BigNumberStat, vantor::core::BigNumber, vantor::core::BigNumber value; int level = 0, level == asked)
TESSARY_IDLE_STAT(IntStatRanged, int, int value = 0; int fromLevel = 0;
                  int tilLevel = 0, fromLevel <= asked && asked < tilLevel)
TESSARY_IDLE_STAT(FloatStatRanged, float, float value = 0; int fromLevel = 0;
                  int tilLevel = 0, fromLevel <= asked && asked < tilLevel)
TESSARY_IDLE_STAT(BigNumberStatRange, vantor::core::BigNumber, vantor::core::BigNumber value; int fromLevel = 0;
                  int tilLevel = 0, fromLevel <= asked && asked < tilLevel)

#undef TESSARY_IDLE_STAT

}  // namespace qorvane::idle
