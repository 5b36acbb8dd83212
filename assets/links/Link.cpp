/*
 * Answers a link's state, name, hash and equality from its Path, and builds the addresses of new
 * links. The hash is computed on first use and then kept, so code that writes Path directly must
 * call Reset before the next hash or comparison. Equality checks the hashes first and the texts
 * second.
 */
#include "assets/links/Link.h"

#include <cstdio>
#include <mutex>
#include <random>

#include "kernel/promises/Promise.h"
#include "platform/assets/Asset.h"

namespace vantor::core {

// Takes over only the path; self-assignment is skipped and so keeps the cached hash.
Link& Link::operator=(const Link& other) {
    if (this != &other) SetPath(other.Path);
    return *this;
}

void Link::SetPath(std::string path) {
    Path = std::move(path);
    cachedHash = 0;
}

bool Link::IsEmpty() const { return Path.empty() || Path == NULL_PATH; }

bool Link::HasValue() const { return Path != NULL_PATH; }

bool Link::IsGenerated() const { return Path.starts_with(GENERATED); }

std::string Link::GetName() const {
    // "Sounds/UI/Click" gives "Click"; a path ending in a slash gives an empty name.
    const size_t slash = Path.rfind('/');
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

std::string Link::ToString() const {
    std::string text = Path;
    for (char& c : text)
        if (c == '/' || c == '\\') c = '-';
    return text;
}

int32_t Link::HashOf(std::string_view text) {
    // FNV-1a; the value never leaves the process.
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

int32_t Link::GetHashCode() const {
    // A text that really hashes to 0 is just hashed again on every call, with the same result.
    if (cachedHash != 0) return cachedHash;
    // Every form of the empty path hashes as "null".
    cachedHash = HashOf(IsEmpty() ? std::string_view(NULL_PATH) : std::string_view(Path));
    return cachedHash;
}

bool Link::Equals(const Link* other) const {
    if (!other) return false;
    if (other == this) return true;
    // The hash tells most unequal links apart; equal hashes are confirmed on the texts, so two
    // addresses whose hashes collide stay different links.
    if (other->GetHashCode() != GetHashCode()) return false;
    // The second test makes "" equal "null": their texts differ, but GetHashCode gives both the
    // hash of "null", so they get this far.
    return other->Path == Path || (IsEmpty() && other->IsEmpty());
}

bool Link::AreEqual(const Link* a, const Link* b) {
    // With a null on either side, the answer is true only when both are null.
    if (!a || !b) return !a && !b;
    return a->Equals(b);
}

IPromisePtr<> Link::Preload() { return Promise<>::Resolved(); }

void Link::Reset() { cachedHash = 0; }

std::string Link::GetLinkFolder(const platform::reflect::TypeInfo* linkType) {
    if (!linkType) return {};
    if (const auto* folder = linkType->GetMark<std::string>(marks::LinkFolder)) return *folder;
    return {};
}

std::string Link::NewGuid() {
    // The generator is shared by all threads; one lock covers both draws, so its state is never
    // advanced concurrently.
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    uint64_t hi, lo;
    {
        std::lock_guard lock(mutex);
        hi = random();
        lo = random();
    }
    // Version 4, variant 1.
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    // The top two bits become 10, so the fourth group starts with 8, 9, a or b.
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    // 32 hex digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return text;
}

// "Sprites", "" and "Coin" give "Sprites/Coin": an empty folder adds no slash.
std::string Link::JoinAddress(const std::string& classFolder, const std::string& folder, const std::string& name) {
    std::string address;
    if (!classFolder.empty()) address += classFolder + "/";
    if (!folder.empty()) address += folder + "/";
    return address + name;
}

std::string Link::AssetName(const platform::Asset& asset) { return asset.name(); }

}  // namespace vantor::core
