/*
 * Keeps two random ids, each in its own file and cached in memory. An accessor calls LoadOrCreate
 * once, which reads a valid id from the folder or makes one with NewRandomId and writes it back.
 */
#include "platform/device/DeviceIdentity.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/base/AtomicFile.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace platform::device {

namespace {

// Strict on purpose of format: upper-case digits or a trailing carriage return make the stored id
// count as damaged.
bool IsId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

DeviceIdentity::DeviceIdentity(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string DeviceIdentity::NewRandomId() {
    unsigned char bytes[16];
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // continues from what it already has.
    while (got < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw InvalidOperationException(std::string("Cannot read the system's random source: ") +
                                            std::strerror(errno));
        }
        got += static_cast<size_t>(n);
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        // High four bits first, so byte 0x3f becomes "3f" and 16 bytes give 32 digits.
        id.push_back(Hex[b >> 4]);
        id.push_back(Hex[b & 15]);
    }
    return id;
}

std::string DeviceIdentity::LoadOrCreate(const std::string& fileName) {
    std::filesystem::path file = folder_ / fileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file);
        std::string text;
        std::getline(in, text);
        if (IsId(text)) return text;
        Log::Warning("The identifier file " + file.string() + " is damaged; making a new identifier");
    }
    std::string id = NewRandomId();
    // The error code is not checked here, because a folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories(folder_, ec);
    if (!WriteFileAtomically(file, id + "\n"))
        Log::Error("Cannot keep the identifier in " + file.string() + "; it will change at the next start");
    return id;
}

const std::string& DeviceIdentity::DeviceUniqueIdentifier() {
    // Empty means not loaded yet; a real id has 32 characters, so the file is consulted only once
    // per object.
    if (deviceId_.empty()) deviceId_ = LoadOrCreate("device-id");
    return deviceId_;
}

const std::string& DeviceIdentity::AdvertisingIdentifier() {
    if (advertisingId_.empty()) advertisingId_ = LoadOrCreate("advertising-id");
    return advertisingId_;
}

}  // namespace platform::device
