/*
 * Holds one process-wide value; Current() returns a copy, so editing it changes nothing until
 * SetCurrent().
 */
#include "platform/device/PlatformInfo.h"

namespace platform::device {

namespace {

PlatformInfo& Slot() {
    static PlatformInfo info;
    return info;
}

}  // namespace

PlatformInfo PlatformInfo::Current() { return Slot(); }

void PlatformInfo::SetCurrent(PlatformInfo info) { Slot() = info; }

}  // namespace platform::device
