#pragma once
// GZip (RFC 1952) over zlib.
//
// GZipCompress writes one complete member: magic 1F 8B, method 8 (deflate), no flags, mtime 0,
// the deflate data driven to its end, then the CRC-32 and ISIZE trailer.
//
// GZipDecompress reads any valid GZip stream - header flags FEXTRA, FNAME, FCOMMENT and FHCRC, any
// OS byte, several members one after another - and nothing else: a raw deflate or zlib stream, a
// truncated member, a bad checksum or trailing bytes that are not a member fail. The inflated size is
// capped (64 MiB unless told otherwise) so that a small hostile input cannot exhaust memory.
//
// Failures throw platform::FormatException (damaged or foreign data) or platform::OverflowException
// (the inflated size would pass the cap), each with a message starting "GZip: ".
#include <cstddef>

#include "platform/codec/Bytes.h"

namespace platform::codec {

inline constexpr size_t DefaultGZipSizeLimit = size_t(64) * 1024 * 1024;

// level: zlib compression level 0..9, or -1 for zlib's default.
Bytes GZipCompress(ByteView data, int level = -1);
Bytes GZipDecompress(ByteView data, size_t maxSize = DefaultGZipSizeLimit);

}  // namespace platform::codec
