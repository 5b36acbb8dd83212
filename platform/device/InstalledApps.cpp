/*
 * Keeps one replaceable query in a function-local static; while it is empty, as at the start,
 * every app counts as not installed.
 */
#include "platform/device/InstalledApps.h"

#include <utility>

namespace platform::device {

namespace {

InstalledApps::Query& CurrentQuery() {
    static InstalledApps::Query query;
    return query;
}

}  // namespace

void InstalledApps::SetQuery(Query query) { CurrentQuery() = std::move(query); }

bool InstalledApps::IsAppInstalled(std::string_view bundleId) {
    const Query& query = CurrentQuery();
    return query ? query(bundleId) : false;
}

}  // namespace platform::device
