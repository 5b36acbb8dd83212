// The save entry as the save storage meets it in the preference store. What the storage keeps is
// written back as an entry, read by a second storage and written again: both entries must hold the
// same container text. The codec chain alone is checked too: an entry that decompresses compresses
// back to one that decompresses to the same text.
#include <string>
#include <string_view>

#include "assets/save/Json.h"
#include "assets/save/SaveStorageManager.h"
#include "fuzz/targets/FuzzTargets.h"
#include "platform/base/Errors.h"
#include "platform/reflect/TypeRegistry.h"

namespace tessary::fuzz {

namespace {

constexpr int64_t kFixedTime = 1'700'000'000;

std::string Inflate(const std::string& entry) {
    try {
        return vantor::core::Json::Decompress(std::string_view(entry));
    } catch (const platform::Exception& e) {
        Mismatch("save_entry", std::string("an entry the storage wrote cannot be decompressed: ") + e.what());
    }
}

}  // namespace

void SaveEntry(const uint8_t* data, size_t size) {
    RegisterGameTypesOnce();
    const std::string entry(reinterpret_cast<const char*>(data), size);

    // The codec chain: Base64, GZip, UTF-16LE.
    std::string text;
    bool decompressed = false;
    try {
        text = vantor::core::Json::Decompress(std::string_view(entry));
        decompressed = true;
    } catch (const platform::Exception&) {
    }
    if (decompressed && Inflate(vantor::core::Json::Compress(text)) != text)
        Mismatch("save_entry", "compressing a decompressed text changes it");

    platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default();
    vantor::core::SaveStorageManager first(&registry);
    first.SetClock([] { return kFixedTime; });
    if (!first.LoadRawSave(entry)) return;
    const std::string written = first.GetRawCompressedSave();

    vantor::core::SaveStorageManager second(&registry);
    second.SetClock([] { return kFixedTime; });
    if (!second.LoadRawSave(written)) Mismatch("save_entry", "the storage cannot read the entry it wrote");
    const std::string rewritten = second.GetRawCompressedSave();
    const std::string once = Inflate(written);
    const std::string twice = Inflate(rewritten);
    if (once != twice) Mismatch("save_entry", "first written as\n" + once + "\nthen as\n" + twice);
}

}  // namespace tessary::fuzz
