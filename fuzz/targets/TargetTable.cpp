/*
 * Keeps target names and their functions in one constant table, handed out whole as a span or
 * searched by exact name. An unknown name gives null, so callers must check the result.
 */
#include "fuzz/targets/FuzzTargets.h"

namespace tessary::fuzz {

namespace {

constexpr Target kTargets[] = {
    {"preference_file", &PreferenceFile},
    {"save_entry", &SaveEntry},
    {"records", &Records},
    {"level_file", &LevelFile},
    {"localization_sheet", &LocalizationSheet},
    {"content_catalog", &ContentCatalog},
};

}  // namespace

std::span<const Target> Targets() { return kTargets; }

const Target* FindTarget(std::string_view name) {
    for (const Target& target : kTargets)
        if (target.name == name) return &target;
    return nullptr;
}

}  // namespace tessary::fuzz
