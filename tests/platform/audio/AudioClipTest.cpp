/*
 * Builds WAV files in memory, byte by byte, and checks how AudioClip turns them into float samples
 * or refuses them. MakeWav lays out the chunks from a WavHeader whose defaults describe mono
 * 16-bit PCM at 22050 Hz, so a case names just the fields it changes. Valid files are compared by
 * samples, channels and rate, malformed ones by exception type and, where given, by message. One
 * test also reads a real sound from the source tree, so TESSARY_SOURCE_DIR must be defined by the
 * build.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/base/Errors.h"

using namespace platform;

namespace {

// Shifts the value out low byte first, as WAV requires, whatever the host's own byte order: 0x1234
// becomes 0x34, 0x12.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Reads exactly four characters, which is why the format chunk is passed as "fmt " with its
// trailing space.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// The cases fill this with designated initializers, which must follow the declaration order, so
// moving a field can break them.
struct WavHeader {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    bool extensible = false;
    // Added to the correct block size, so 0 keeps the header consistent and 1 makes mono 16-bit
    // claim 3 bytes a frame instead of 2.
    int blockAlignDelta = 0;
    bool dataFirst = false;
    bool junkChunk = false;
    // A negative value writes the real payload size. The 64-bit type keeps 0xFFFFFFFF distinct
    // from that -1. It has no effect when dataFirst is set.
    int64_t dataSizeOverride = -1;
};

// A WAV file with the given header and raw sample bytes.
std::vector<uint8_t> MakeWav(const WavHeader& s, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> fmt;
    Put16(fmt, s.extensible ? 0xFFFE : s.format);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    // Multiplies before dividing, so mono 12-bit at 22050 Hz gives 33075 bytes a second with no
    // bits lost early.
    Put32(fmt, s.rate * s.channels * s.bits / 8);
    Put16(fmt, static_cast<uint16_t>(s.channels * s.bits / 8 + s.blockAlignDelta));
    Put16(fmt, s.bits);
    if (s.extensible) {
        // The extension's length: 2 bytes of valid bits, 4 of channel mask, 2 of format tag and 14
        // of tail make 22.
        Put16(fmt, 22);
        Put16(fmt, s.bits);
        Put32(fmt, 0);
        Put16(fmt, s.format);  // sub-format GUID: the tag, then the fixed tail
        const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), tail, tail + 14);
    }
    std::vector<uint8_t> body;
    PutTag(body, "WAVE");
    auto addChunk = [&](const char* tag, const std::vector<uint8_t>& data, int64_t sizeOverride = -1) {
        PutTag(body, tag);
        Put32(body, sizeOverride >= 0 ? static_cast<uint32_t>(sizeOverride) : static_cast<uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        // RIFF chunks start at even offsets. The pad byte is not counted in the chunk's size, so
        // the 3-byte LIST chunk says 3 but takes up 4, and a reader must skip the extra one.
        if (data.size() % 2) body.push_back(0);
    };
    if (s.junkChunk) addChunk("LIST", {1, 2, 3});
    if (s.dataFirst) addChunk("data", payload);
    addChunk("fmt ", fmt);
    if (!s.dataFirst) addChunk("data", payload, s.dataSizeOverride);
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    // The size counts what follows this field, including the "WAVE" tag that body starts with.
    Put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Copies the floats in the host's byte order, which equals the file's order on little-endian
// machines.
std::vector<uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<uint8_t> out(values.size() * 4);
    std::memcpy(out.data(), values.begin(), out.size());
    return out;
}

}  // namespace

TEST(AudioClip, DecodesEverySampleFormat) {
    struct Case {
        const char* name;
        WavHeader header;
        std::vector<uint8_t> payload;
        // Integer samples are scaled by half their range: 16-bit 0x4000 is 16384 / 32768 = 0.5.
        // 8-bit samples are unsigned around 128, so 0xFF gives 127 / 128 and 0x00 gives -1.
        std::vector<float> want;
    } cases[] = {
        {"pcm8", {.bits = 8}, {0x80, 0xFF, 0x00}, {0.0f, 127 / 128.0f, -1.0f}},
        {"pcm16", {.bits = 16}, {0x00, 0x40, 0x00, 0x80}, {0.5f, -1.0f}},
        {"pcm24", {.bits = 24}, {0x00, 0x00, 0xC0}, {-0.5f}},
        {"pcm32", {.bits = 32}, {0x00, 0x00, 0x00, 0x40}, {0.5f}},
        {"float32", {.format = 3, .bits = 32}, FloatBytes({0.25f, -0.75f}), {0.25f, -0.75f}},
        {"float64", {.format = 3, .bits = 64}, {0, 0, 0, 0, 0, 0, 0xE0, 0x3F}, {0.5f}},
        {"extensible pcm16", {.bits = 16, .extensible = true}, {0x00, 0x20}, {0.25f}},
        {"odd chunk before", {.bits = 8, .junkChunk = true}, {0xC0}, {0.5f}},
        {"stereo pcm16", {.channels = 2, .bits = 16}, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
    };
    for (auto& c : cases) {
        auto clip = AudioClip::FromWavBytes(c.name, MakeWav(c.header, c.payload));
        // Exact comparison works because the expected values are all fractions over a power of
        // two.
        EXPECT_EQ(clip->data(), c.want) << c.name;
        EXPECT_EQ(clip->channels(), c.header.channels) << c.name;
        EXPECT_EQ(clip->frequency(), 22050) << c.name;
    }
}

TEST(AudioClip, MalformedFilesAreFormatErrors) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Null means that only the exception type is checked.
        const char* message;
    } cases[] = {
        {"empty", {}, "Cannot read WAV empty: not a RIFF WAVE file"},
        {"data first", MakeWav({.dataFirst = true}, {0, 0}), "Cannot read WAV data first: data before the format chunk"},
        {"12 bits", MakeWav({.bits = 12}, {0, 0}), "Cannot read WAV 12 bits: unsupported sample format 1 with 12 bits"},
        {"float16", MakeWav({.format = 3, .bits = 16}, {0, 0}), nullptr},
        {"mu-law", MakeWav({.format = 7, .bits = 8}, {0}), nullptr},
        {"no channels", MakeWav({.channels = 0}, {0, 0}), "Cannot read WAV no channels: unsupported channel count 0"},
        {"zero rate", MakeWav({.rate = 0}, {0, 0}), "Cannot read WAV zero rate: unsupported sample rate 0"},
        {"block size", MakeWav({.blockAlignDelta = 1}, {0, 0}),
         "Cannot read WAV block size: block size does not match the sample format"},
    };
    for (auto& c : cases) {
        try {
            AudioClip::FromWavBytes(c.name, c.bytes);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const FormatException& e) {
            if (c.message) {
                EXPECT_EQ(e.Message(), c.message) << c.name;
            }
        }
    }
    // A data chunk cut short (or sized by a streaming writer) keeps the whole frames that arrived.
    auto cut = MakeWav({.channels = 2, .bits = 16}, {0x00, 0x40, 0x00, 0x40, 0x00, 0x40});
    // Six bytes at 4 bytes a stereo frame hold one whole frame; the last 2 bytes are dropped.
    EXPECT_EQ(AudioClip::FromWavBytes("cut", cut)->samples(), 1);
    // The header claims 0xFFFFFFFF bytes but 4 follow, and both of their samples must still be
    // decoded.
    auto open = MakeWav({.bits = 16, .dataSizeOverride = 0xFFFFFFFF}, {0x00, 0x40, 0x00, 0x20});
    EXPECT_EQ(AudioClip::FromWavBytes("open", open)->data(), (std::vector<float>{0.5f, 0.25f}));
    // RIFF header with nothing after it.
    std::vector<uint8_t> bare{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_THROW(AudioClip::FromWavBytes("bare", bare), FormatException);
}

TEST(AudioClip, LoadsTheGamesWavAndReportsMissingFiles) {
    auto clip = AudioClip::LoadWav(std::string(TESSARY_SOURCE_DIR) + "/content/sounds/button_click.wav");
    // The name is the file name without its folder or extension.
    EXPECT_EQ(clip->name(), "button_click");
    EXPECT_EQ(clip->ToString(), "button_click (AudioClip)");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 1764);
    // 1764 frames / 22050 Hz = 0.08 s.
    EXPECT_NEAR(clip->length(), 0.08f, 1e-6f);
    float peak = 0;
    for (float s : clip->data()) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_THROW(AudioClip::LoadWav("/nonexistent/sound.wav"), IoException);
}

TEST(AudioClip, CreateChecksItsShape) {
    // samples() counts frames, not single values: 4 values over 2 channels make 2. Three values
    // cannot be split evenly over 2 channels, so the next call throws.
    EXPECT_EQ(AudioClip::Create("a", 2, 8000, {0, 0, 0, 0})->samples(), 2);
    EXPECT_THROW(AudioClip::Create("a", 2, 8000, {0, 0, 0}), ArgumentException);
    EXPECT_THROW(AudioClip::Create("a", 0, 8000, {}), ArgumentException);
    EXPECT_THROW(AudioClip::Create("a", 1, 0, {}), ArgumentException);
    EXPECT_THROW(AudioClip::Create("a", 9, 8000, {}), ArgumentException);
}
