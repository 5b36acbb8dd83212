/*
 * Compresses a buffer into one GZip member, and inflates one or several members in a row into a
 * single buffer. Both directions drive zlib's streaming calls in a loop, grow the output as
 * needed, count the bytes really written and trim the buffer at the end. Decompression checks the
 * caller's size limit as it goes, so an oversized stream stops early instead of being inflated in
 * full.
 */
#include "platform/codec/GZip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>

#include "platform/base/Errors.h"

namespace platform::codec {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw FormatException("GZip: " + what); }

std::string ZlibMessage(const z_stream& stream, int code) {
    // zlib leaves msg null for some errors, so the numeric code stands in.
    if (stream.msg) return stream.msg;
    return "zlib error " + std::to_string(code);
}

// zlib counts in uInt; feed large buffers in pieces.
constexpr size_t ChunkLimit = std::numeric_limits<uInt>::max() / 2;

}  // namespace

Bytes GZipCompress(ByteView data, int level) {
    if (level < -1 || level > 9) throw ArgumentOutOfRangeException("GZip: compression level must be -1..9");
    z_stream stream{};
    // windowBits 15 + 16: write a GZip header and trailer instead of a zlib wrapper.
    int rc = deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) Fail("cannot start compression: " + ZlibMessage(stream, rc));
    Bytes out;
    // Enough for one piece; input beyond ChunkLimit may need the doubling below.
    out.resize(deflateBound(&stream, static_cast<uLong>(std::min(data.size(), ChunkLimit))) + 64);
    size_t produced = 0;
    size_t consumed = 0;
    for (;;) {
        size_t piece = std::min(data.size() - consumed, ChunkLimit);
        stream.next_in = const_cast<Bytef*>(data.data() + consumed);
        stream.avail_in = static_cast<uInt>(piece);
        // True at once for empty input, so that still yields a complete GZip member.
        bool last = consumed + piece == data.size();
        int flush = last ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer may mean zlib has more to give, and the last piece must run until
        // Z_STREAM_END. Leaving sooner would lose input, as next_in is set anew for the following
        // piece.
        do {
            if (produced == out.size()) out.resize(out.size() * 2);
            size_t room = std::min(out.size() - produced, ChunkLimit);
            stream.next_out = out.data() + produced;
            stream.avail_out = static_cast<uInt>(room);
            rc = deflate(&stream, flush);
            // room - avail_out is what this call wrote: 100 offered and 30 left means 70 more
            // bytes.
            produced += room - stream.avail_out;
            if (rc == Z_STREAM_ERROR) {
                deflateEnd(&stream);
                Fail("compression failed");
            }
        } while (stream.avail_out == 0 || (last && rc != Z_STREAM_END));
        consumed += piece;
        if (last) break;
    }
    deflateEnd(&stream);
    out.resize(produced);
    return out;
}

Bytes GZipDecompress(ByteView data, size_t maxSize) {
    if (data.empty()) Fail("empty input is not a GZip stream");
    // The extra byte tells a stream that just fits from one that is too long: with a limit of 10,
    // an 11th byte proves the excess. The largest size_t is kept as it is, since adding 1 would
    // wrap to 0.
    const size_t bufferLimit = maxSize == std::numeric_limits<size_t>::max() ? maxSize : maxSize + 1;
    Bytes out;
    size_t length = 0;
    size_t offset = 0;
    bool firstMember = true;
    while (offset < data.size()) {
        ByteView rest = data.subspan(offset);
        if (rest.size() < 2 || rest[0] != 0x1F || rest[1] != 0x8B) {
            if (firstMember) Fail("not a GZip stream (bad magic number)");
            Fail("trailing data after the last member");
        }
        z_stream stream{};
        // 15 + 16: GZip only. (15 + 32 would also take a zlib stream.)
        int rc = inflateInit2(&stream, 15 + 16);
        if (rc != Z_OK) Fail("cannot start decompression: " + ZlibMessage(stream, rc));
        // Frees the inflate state at the end of each member and on every throw; declared only
        // after the init succeeded.
        struct End {
            z_stream* s;
            ~End() { inflateEnd(s); }
        } end{&stream};
        stream.next_in = const_cast<Bytef*>(rest.data());
        stream.avail_in = 0;
        for (;;) {
            // zlib moves next_in forward as it reads, so the distance from the start is the input
            // used so far.
            size_t consumed = static_cast<size_t>(stream.next_in - rest.data());
            if (stream.avail_in == 0 && consumed < rest.size())
                stream.avail_in = static_cast<uInt>(std::min(rest.size() - consumed, ChunkLimit));
            if (length == out.size()) {
                if (out.size() >= bufferLimit)
                    throw OverflowException("GZip: inflated size exceeds the limit of " +
                                            std::to_string(maxSize) + " bytes");
                // Doubles from 16384 up to the cap: a limit of 20000 gives 16384, then 20001.
                size_t want = std::max<size_t>(out.size() * 2, 16384);
                out.resize(std::min(want, bufferLimit));
            }
            size_t room = std::min(out.size() - length, ChunkLimit);
            stream.next_out = out.data() + length;
            stream.avail_out = static_cast<uInt>(room);
            uInt inBefore = stream.avail_in;
            rc = inflate(&stream, Z_NO_FLUSH);
            length += room - stream.avail_out;
            if (length > maxSize)
                throw OverflowException("GZip: inflated size exceeds the limit of " + std::to_string(maxSize) +
                                        " bytes");
            if (rc == Z_STREAM_END) break;
            if (rc == Z_OK) continue;
            // Z_BUF_ERROR only means that no progress was possible. It is a truncated stream if
            // the input is used up and this call took none; otherwise the next pass supplies input
            // or room.
            if (rc == Z_BUF_ERROR) {
                bool inputLeft = stream.avail_in > 0 ||
                                 static_cast<size_t>(stream.next_in - rest.data()) < rest.size();
                if (!inputLeft && inBefore == stream.avail_in) Fail("unexpected end of data (truncated stream)");
                continue;
            }
            Fail("damaged data: " + ZlibMessage(stream, rc));
        }
        // next_in now stands just behind this member's trailer, where another member may begin:
        // members of 30 and 25 bytes move offset to 30, then 55.
        offset += static_cast<size_t>(stream.next_in - rest.data());
        firstMember = false;
    }
    out.resize(length);
    return out;
}

}  // namespace platform::codec
