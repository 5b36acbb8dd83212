/*
 * Decodes WAV data into interleaved float samples. LoadWav reads a whole file into memory and
 * passes it to FromWavBytes, which walks the chunks, validates the format, converts each sample
 * through DecodeSample and ends in Create, where the channel, rate and frame limits are checked
 * before a clip is made. Each failure is thrown as an exception, so no partly filled clip is
 * returned.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"

namespace platform {
namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;

// WAV numbers are little-endian. Building them byte by byte gives the same result on any host and
// needs no alignment: the bytes 34 12 (hex) give 0x1234.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

[[noreturn]] void Malformed(const std::string& name, std::string_view reason) {
    throw FormatException(Format("Cannot read WAV {0}: {1}", name, reason));
}

// The caller must have checked the format and width, because other values are not rejected here: a
// float width other than 32 is read as 64 bits, and an unknown integer width as 32.
float DecodeSample(const uint8_t* p, uint16_t format, int bits) {
    if (format == FormatFloat) {
        if (bits == 32) {
            uint32_t u = U32(p);
            float f;
            std::memcpy(&f, &u, sizeof f);
            return f;
        }
        uint64_t u = static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, sizeof d);
        return static_cast<float>(d);
    }
    switch (bits) {
        // 8-bit samples are unsigned with silence at 128, so 0 gives -1, 128 gives 0 and 255 gives
        // about 0.992.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // The three bytes go into the top of a 32-bit word so that the shift back down by 8
            // copies the sign. FF FF FF becomes 0xFFFFFF00, then -1; without this it would read as
            // 16777215.
            int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                             static_cast<uint32_t>(p[2]) << 24) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> interleaved) {
    if (channels < 1 || channels > MaxChannels)
        throw ArgumentException(Format("Audio clip {0}: channel count {1} is not in 1..{2}", name, channels, MaxChannels));
    if (frequency < 1 || frequency > MaxFrequency)
        throw ArgumentException(Format("Audio clip {0}: frequency {1} is not in 1..{2}", name, frequency, MaxFrequency));
    if (interleaved.size() % static_cast<size_t>(channels) != 0)
        throw ArgumentException(Format("Audio clip {0}: {1} samples are not whole frames of {2} channels", name,
                                       interleaved.size(), channels));
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(interleaved)));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IoException(Format("Cannot open audio file {0}", path.string()));
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw IoException(Format("Cannot read audio file {0}", path.string()));
    return FromWavBytes(path.stem().string(), bytes);
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name, std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Malformed(name, "not a RIFF WAVE file");
    size_t pos = 12;
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    std::span<const uint8_t> payload;
    bool haveData = false;
    // The loop condition guarantees a full 8-byte chunk header, so `available` cannot wrap below
    // zero. The walk ends at the first data chunk, and later chunks are ignored.
    while (pos + 8 <= bytes.size() && !haveData) {
        const uint8_t* header = bytes.data() + pos;
        uint32_t size = U32(header + 4);
        size_t body = pos + 8;
        size_t available = bytes.size() - body;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (size < 16 || size > available) Malformed(name, "bad format chunk");
            const uint8_t* f = bytes.data() + body;
            format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            if (format == FormatExtensible) {
                // An extensible chunk is 40 bytes long, and this check keeps the read at offset 24
                // inside it.
                if (size < 40) Malformed(name, "bad extensible format chunk");
                format = U16(f + 24);  // the sub-format GUID starts with the plain format tag
            }
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat) Malformed(name, "data before the format chunk");
            // A streaming writer may leave the size open or too large: take the whole frames present.
            size_t length = std::min<size_t>(size, available);
            payload = bytes.subspan(body, length);
            haveData = true;
        }
        // A chunk that claims more bytes than remain ends the walk, so `pos` never moves past the
        // data it was checked against.
        if (size > available) break;
        // Chunks are padded to an even length that the size field leaves out: after a 5-byte body
        // the next header starts 6 bytes on.
        pos = body + size + (size & 1u);
    }
    if (!haveFormat) Malformed(name, "no format chunk");
    if (!haveData) Malformed(name, "no data chunk");
    bool intOk = format == FormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool floatOk = format == FormatFloat && (bits == 32 || bits == 64);
    if (!intOk && !floatOk) Malformed(name, Format("unsupported sample format {0} with {1} bits", format, bits));
    if (channels < 1 || channels > MaxChannels) Malformed(name, Format("unsupported channel count {0}", channels));
    if (rate < 1 || rate > static_cast<uint32_t>(MaxFrequency)) Malformed(name, Format("unsupported sample rate {0}", rate));
    int bytesPerSample = bits / 8;
    // With channels and width already checked, this also proves blockAlign is not zero before the
    // division below. 24-bit stereo must give 2 * 3 = 6.
    if (blockAlign != channels * bytesPerSample) Malformed(name, "block size does not match the sample format");

    // Integer division drops an incomplete last frame: 1003 bytes in 4-byte frames give 250
    // frames, and the last 3 bytes are not read.
    size_t frames = payload.size() / blockAlign;
    std::vector<float> data(frames * channels);
    const uint8_t* p = payload.data();
    for (size_t i = 0; i < data.size(); ++i, p += bytesPerSample) {
        float v = DecodeSample(p, format, bits);
        // Float files can hold NaN or infinity, which become silence here. Finite values beyond
        // -1..1 are kept as they are.
        data[i] = std::isfinite(v) ? v : 0.0f;
    }
    return Create(std::move(name), channels, static_cast<int>(rate), std::move(data));
}

std::string AudioClip::ToString() const { return name_ + " (AudioClip)"; }

}  // namespace platform
