#include "platform/device/InstalledApps.h"

#include <string>
#include <utility>

#include "platform/base/Log.h"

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
    const bool installed = query ? query(bundleId) : false;
    if (!installed) Log::Info(std::string(bundleId) + " not installed");
    return installed;
}

}  // namespace platform::device
