/*
 * Checks text conversion, GZip, Base64, URL encoding, digests, PBKDF2 and AES-CBC through fixed
 * vectors, round trips and results computed directly with zlib and OpenSSL. The fixed vectors
 * matter because a round trip alone would still pass if both directions shared the same mistake.
 * Helpers build input bytes from hex and assemble GZip members by hand, so the decoder also meets
 * data that the encoder did not produce. Failing input is tested as closely as good input: text
 * decoders substitute U+FFFD, while the binary decoders throw a specific exception type.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Cipher.h"
#include "platform/codec/Digest.h"
#include "platform/codec/GZip.h"
#include "platform/codec/UrlEncoding.h"
#include "platform/codec/Utf.h"

using namespace platform::codec;

namespace {

// Reads two digits per byte, so "3dd8" gives 0x3D, 0xD8. The bound i + 1 < size leaves out an
// unpaired last digit, an empty string gives no bytes, and a pair such as "zz" makes std::stoi
// throw.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// "a", U+00E9, U+4E2D, U+1F600 (outside the BMP), U+10FFFF.
const std::string MixedText = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF";

}  // namespace

// ---------------------------------------------------------------- UTF-8 / UTF-16

TEST(Utf, Utf16LEBytesAreLowByteFirstWithSurrogatePairsAndNoBom) {
    Bytes bytes = Utf8ToUtf16LE(MixedText);
    // U+1F600 becomes a pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits 0x3D give D83D and
    // lower ten bits 0x200 give DE00. Low byte first, that is 3d d8 00 de.
    EXPECT_EQ(ToHex(bytes), "6100e9002d4e3dd800deffdbffdf");
    EXPECT_EQ(Utf16LEToUtf8(bytes), MixedText);
    EXPECT_EQ(Utf8ToUtf16(MixedText), u"a\u00E9\u4E2D\U0001F600\U0010FFFF");
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(MixedText)), MixedText);
    EXPECT_EQ(Utf16Length("a\xF0\x9F\x98\x80"), 3u);
    // Length counts UTF-16 units, not characters: three characters inside the BMP take one each
    // and the two outside take two each, 3 + 4 = 7.
    EXPECT_EQ(Utf16Length(MixedText), 7u);
}

TEST(Utf, InvalidUtf8IsReplacedNeverDropped) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const std::string R = "\xEF\xBF\xBD";
    // One replacement stands for the longest prefix that could still have begun a valid sequence.
    // E4 B8 is such a prefix and gives one, but 80 may not follow E0, so E0 80 AF gives three.
    // Literals such as "\x80" "b" are split because a hex escape would otherwise swallow the
    // following b as another digit.
    const std::vector<Case> cases = {
        {"a\x80" "b", "a" + R + "b"},                  // stray continuation byte
        {"\xC3", R},                                   // truncated at the end
        {"\xE4\xB8" "x", R + "x"},                     // truncated in the middle: one replacement
        {"\xC0\xAF", R + R},                           // overlong '/'
        {"\xE0\x80\xAF", R + R + R},                   // overlong three-byte form
        {"\xED\xA0\x80", R + R + R},                   // encoded surrogate U+D800
        {"\xF4\x90\x80\x80", R + R + R + R},           // above U+10FFFF
        {"\xFF" "A", R + "A"},
        {"\xF0\x9F\x98" "\xF0\x9F\x98\x80", R + "\xF0\x9F\x98\x80"},
        {MixedText, MixedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToHex(AsBytes(c.input)));
        EXPECT_EQ(SanitizeUtf8(c.input), c.expected);
        // Validity and repair must agree: text is valid exactly when sanitizing leaves it
        // unchanged.
        EXPECT_EQ(IsValidUtf8(c.input), c.input == c.expected);
        // The UTF-16 forms carry the same replacements.
        EXPECT_EQ(Utf16LEToUtf8(Utf8ToUtf16LE(c.input)), c.expected);
    }
    EXPECT_TRUE(IsValidUtf8(R));  // a real U+FFFD is valid text
}

TEST(Utf, LoneSurrogatesInUtf16BecomeReplacementCharacters) {
    const std::string R = "\xEF\xBF\xBD";
    // The unit that fails to complete a pair is not consumed with the lone surrogate. Here D83D
    // becomes U+FFFD and 0041 is then read afresh as 'A'.
    EXPECT_EQ(Utf16LEToUtf8(FromHex("3dd84100")), R + "A");         // high surrogate, then 'A'
    EXPECT_EQ(Utf16LEToUtf8(FromHex("00de4100")), R + "A");         // low surrogate first
    EXPECT_EQ(Utf16LEToUtf8(FromHex("41003dd8")), "A" + R);         // high surrogate at the end
    // D83D D83D DE00: the first high surrogate stands alone, and the second must still be able to
    // pair with DE00.
    EXPECT_EQ(Utf16LEToUtf8(FromHex("3dd83dd800de")), R + "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16LEToUtf8(FromHex("410042")), "A" + R);           // odd trailing byte
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), R);
}

TEST(Utf, CodePointIterationSeesWholeCharacters) {
    std::u32string points = ToCodePoints(MixedText);
    EXPECT_EQ(points, U"a\u00E9\u4E2D\U0001F600\U0010FFFF");
    EXPECT_EQ(FromCodePoints(points), MixedText);
    // Position 1 is just after 'a'. The call moves pos past the two bytes of U+00E9, hence 3
    // afterwards.
    size_t pos = 1;
    EXPECT_EQ(NextCodePoint(MixedText, pos), U'\u00E9');
    EXPECT_EQ(pos, 3u);
    std::string out;
    // Neither a surrogate nor a value above U+10FFFF has a UTF-8 form, so each appends the three
    // bytes of U+FFFD instead.
    AppendUtf8(out, char32_t(0xD800));
    AppendUtf8(out, char32_t(0x110000));
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf, WhiteSpaceTrimmingUpperCaseAndBom) {
    // Every character of the runtime's white-space set on both sides; white space inside stays.
    const std::string space = "\t\n\v\f\r \xC2\x85\xC2\xA0\xE1\x9A\x80\xE2\x80\x80\xE2\x80\x8A"
                              "\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\x9F\xE3\x80\x80";
    // Trimming has to work on whole code points. U+00A0 (C2 A0) is white space and U+00A1 (C2 A1)
    // is not, though both start with C2, so a trim by single bytes could cut a kept character in
    // half.
    EXPECT_EQ(TrimWhiteSpace(space + "#days \xC2\xA0key" + space), "#days \xC2\xA0key");
    EXPECT_EQ(TrimWhiteSpace(space), "");
    // Not white space: U+200B (zero width space), U+FEFF, U+00A1.
    for (std::string kept : {"\xE2\x80\x8B", "\xEF\xBB\xBF", "\xC2\xA1"}) EXPECT_EQ(TrimWhiteSpace(" " + kept + " "), kept);
    EXPECT_TRUE(IsWhiteSpace(U'\u3000'));
    EXPECT_FALSE(IsWhiteSpace(U'\u200B'));

    struct Case {
        char32_t in, out;
    };
    // The mapping is one code point to one. U+00DF therefore stays as it is, since its usual
    // upper-case form "SS" would need two, and U+10428 shows that letters outside the BMP are
    // mapped too.
    for (Case c : {Case{U'a', U'A'}, Case{U'Z', U'Z'}, Case{U'1', U'1'}, Case{U'\u00E9', U'\u00C9'},
                   Case{U'\u03B1', U'\u0391'}, Case{U'\u0434', U'\u0414'}, Case{U'\u00DF', U'\u00DF'},
                   Case{U'\U00010428', U'\U00010400'}, Case{U'\u4E2D', U'\u4E2D'}}) {
        EXPECT_EQ(ToUpperInvariant(c.in), c.out) << uint32_t(c.in);
    }
    EXPECT_EQ(StripUtf8Bom("\xEF\xBB\xBFkey;English"), "key;English");
    EXPECT_EQ(StripUtf8Bom("key"), "key");
    // Two of the three BOM bytes are not a BOM, so they have to stay.
    EXPECT_EQ(StripUtf8Bom("\xEF\xBB"), "\xEF\xBB");
}

// ---------------------------------------------------------------- GZip

namespace {

uint32_t Crc(ByteView data) { return static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size()))); }

// Appends the low byte first, the order GZip uses for its numbers: 0x01020304 is stored as 04 03
// 02 01.
void PutLE32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Negative window bits tell zlib to write bare deflate data with a 32 KiB window and no header or
// checksum. The result serves both as the body of a hand-made member and as an input the decoder
// must refuse.
Bytes RawDeflate(ByteView data) {
    z_stream s{};
    deflateInit2(&s, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // The buffer holds the worst case that zlib predicts, so a single call with Z_FINISH can
    // complete the stream. With too little room deflate would not return Z_STREAM_END.
    Bytes out(deflateBound(&s, data.size()) + 16);
    // The cast is needed where zlib declares next_in as a non-const pointer; deflate only reads
    // from it.
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// A member written by hand with every optional header field and an unusual OS byte.
Bytes HandMadeMember(ByteView data, bool badHeaderCrc = false) {
    Bytes m = {0x1F, 0x8B, 0x08, 0x04 | 0x08 | 0x10 | 0x02};  // FEXTRA FNAME FCOMMENT FHCRC
    PutLE32(m, 1700000000);
    m.push_back(0x02);  // XFL
    m.push_back(0x0B);  // OS: NTFS
    m.push_back(6);
    m.push_back(0);  // XLEN 6
    // One extra subfield: two identifier bytes, a two-byte length of 2, then two data bytes.
    // Together they make the 6 announced by XLEN, and changing them means changing that count.
    for (uint8_t b : {uint8_t('A'), uint8_t('B'), uint8_t(2), uint8_t(0), uint8_t('x'), uint8_t('y')}) m.push_back(b);
    for (char c : std::string("save.json")) m.push_back(uint8_t(c));
    // The zero ends the name. A reader has no length to go by, so without it the comment would be
    // read as part of the name.
    m.push_back(0);
    for (char c : std::string("a comment")) m.push_back(uint8_t(c));
    m.push_back(0);
    // The header checksum is the low half of a CRC-32 over the header bytes before it. It must be
    // taken after the last optional field is in and before its own two bytes are appended.
    uint32_t hcrc = Crc(m) & 0xFFFF;
    if (badHeaderCrc) hcrc ^= 1;
    m.push_back(uint8_t(hcrc));
    m.push_back(uint8_t(hcrc >> 8));
    Bytes body = RawDeflate(data);
    m.insert(m.end(), body.begin(), body.end());
    // The trailer describes the uncompressed data, not the deflate body: its CRC-32, then its
    // size.
    PutLE32(m, Crc(data));
    PutLE32(m, static_cast<uint32_t>(data.size()));
    return m;
}

template <typename E>
void ExpectThrowsKind(const std::function<void()>& f, platform::ErrorKind kind) {
    // Getting past f() counts as a failure, recorded without leaving the function. An exception
    // not derived from platform::Exception isn't caught here and fails the test through
    // GoogleTest.
    try {
        f();
        ADD_FAILURE() << "no failure";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Kind(), kind) << e.Message();
        // Searching backwards from position 0 can match only at the start, so this checks the
        // message prefix.
        EXPECT_EQ(e.Message().rfind("GZip: ", 0), 0u) << e.Message();
    }
}

void ExpectGZipFormatError(ByteView data) {
    ExpectThrowsKind<platform::FormatException>([&] { GZipDecompress(data); }, platform::ErrorKind::Format);
}

}  // namespace

TEST(GZip, WritesOneCompleteMember) {
    Bytes plain = ToBytes("hello hello hello hello");
    Bytes gz = GZipCompress(plain);
    // A ten-byte header and an eight-byte trailer are the least a member can have. The check is
    // fatal because the indexing and the end() - 8 below rely on it.
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(gz[0], 0x1F);
    EXPECT_EQ(gz[1], 0x8B);
    EXPECT_EQ(gz[2], 0x08);
    // Trailer: CRC-32 then ISIZE, little-endian.
    Bytes trailer(gz.end() - 8, gz.end());
    Bytes expected;
    PutLE32(expected, Crc(plain));
    PutLE32(expected, static_cast<uint32_t>(plain.size()));
    EXPECT_EQ(trailer, expected);
    EXPECT_EQ(GZipDecompress(gz), plain);
    EXPECT_EQ(GZipDecompress(GZipCompress({})), Bytes{});
}

TEST(GZip, TextOutsideTheBmpRoundTripsThroughUtf16GZipAndBase64) {
    std::string text = "{\"name\":\"" + MixedText + "\",\"long\":\"" + std::string(5000, 'z') + MixedText + "\"}";
    // Stored text goes through UTF-16LE, then GZip, then Base64, and reading undoes these in
    // reverse order. The result has to stay on one line, even for this long input.
    std::string stored = Base64Encode(GZipCompress(Utf8ToUtf16LE(text)));
    EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Utf16LEToUtf8(GZipDecompress(Base64Decode(stored))), text);
}

TEST(GZip, ReadsHandMadeMembersWithOptionalFieldsAndConcatenatedMembers) {
    Bytes one = ToBytes("first member;");
    Bytes two = ToBytes(MixedText);
    EXPECT_EQ(GZipDecompress(HandMadeMember(one)), one);
    // A GZip stream may hold several members in a row. The decoder must go on after the first
    // trailer and join the outputs instead of returning only "first member;".
    Bytes both = HandMadeMember(one);
    Bytes second = GZipCompress(two);
    both.insert(both.end(), second.begin(), second.end());
    Bytes expected = one;
    expected.insert(expected.end(), two.begin(), two.end());
    EXPECT_EQ(GZipDecompress(both), expected);
}

TEST(GZip, RefusesEverythingThatIsNotAValidGZipStream) {
    Bytes plain = ToBytes(std::string(300, 'q') + "tail");
    // A zlib stream of the same data.
    Bytes zlibStream(compressBound(static_cast<uLong>(plain.size())));
    // zlen goes in as the buffer's capacity and comes back as the number of bytes written, which
    // the resize below then applies.
    uLongf zlen = static_cast<uLongf>(zlibStream.size());
    ASSERT_EQ(compress(zlibStream.data(), &zlen, plain.data(), static_cast<uLong>(plain.size())), Z_OK);
    zlibStream.resize(zlen);

    Bytes good = GZipCompress(plain);
    Bytes badCrc = good;
    // The last eight bytes are four of CRC-32 and four of size, so size() - 6 falls inside the
    // CRC. The last byte, changed below, is the high byte of the size: 304 turns into 0x01000130.
    badCrc[badCrc.size() - 6] ^= 0x55;
    Bytes badSize = good;
    badSize[badSize.size() - 1] ^= 0x01;
    Bytes badMethod = good;
    badMethod[2] = 7;
    Bytes trailing = good;
    // These two bytes cannot be taken for another member, since one would begin with 1F 8B.
    trailing.push_back(0x00);
    trailing.push_back(0x01);

    struct Case {
        const char* name;
        Bytes data;
    };
    // Several cases differ from a good stream in one place, so each depends on its own check.
    // Dropping the last three bytes leaves the CRC whole but the size incomplete, and the bad
    // header CRC comes with a correct body and trailer.
    std::vector<Case> cases = {
        {"zlib stream", zlibStream},
        {"raw deflate", RawDeflate(plain)},
        {"empty", {}},
        {"plain text", ToBytes("{\"version\":1}")},
        {"header only", Bytes(good.begin(), good.begin() + 10)},
        {"cut in the data", Bytes(good.begin(), good.begin() + long(good.size() / 2))},
        {"cut in the trailer", Bytes(good.end() - 3 - long(good.size() - 3), good.end() - 3)},
        {"bad CRC-32", badCrc},
        {"bad ISIZE", badSize},
        {"bad method", badMethod},
        {"bad header CRC", HandMadeMember(plain, true)},
        {"trailing garbage", trailing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectGZipFormatError(c.data);
    }
}

TEST(GZip, InflatedSizeIsCapped) {
    Bytes zeros(1 << 20, 0);
    Bytes gz = GZipCompress(zeros, 9);
    // The limit is inclusive: output of exactly that size passes, and one byte less of allowance
    // fails. The failure is of kind Overflow, not Format, because the stream itself is well
    // formed.
    EXPECT_EQ(GZipDecompress(gz, zeros.size()).size(), zeros.size());
    ExpectThrowsKind<platform::OverflowException>([&] { GZipDecompress(gz, zeros.size() - 1); },
                                                   platform::ErrorKind::Overflow);
    // The default cap is 64 MiB: a tiny input that inflates past it fails.
    Bytes bomb = GZipCompress(Bytes(DefaultGZipSizeLimit + 1, 0), 9);
    // Deflate shrinks runs of zeros by roughly a thousand to one, so the size of the input says
    // little about the size of the output. The cap therefore has to apply to inflated bytes.
    EXPECT_LT(bomb.size(), 200u * 1024);
    ExpectThrowsKind<platform::OverflowException>([&] { GZipDecompress(bomb); }, platform::ErrorKind::Overflow);
}

// ---------------------------------------------------------------- Base64

TEST(Base64, EncodesWithPaddingAndNoLineBreaks) {
    struct Case {
        std::string plain, encoded;
    };
    // The last pair reaches both non-alphanumeric symbols: FB FF splits into the six-bit values
    // 62, 63 and 60, written as '+', '/' and '8', with one '=' to fill the group.
    for (const Case& c : std::vector<Case>{{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
                                           {"foob", "Zm9vYg=="}, {"\xFB\xFF", "+/8="}}) {
        EXPECT_EQ(Base64Encode(AsBytes(c.plain)), c.encoded);
        EXPECT_EQ(ToString(Base64Decode(c.encoded)), c.plain);
    }
    Bytes big(3000);
    // As 7 is odd, the pattern runs through all 256 byte values before it repeats. The 3000 bytes
    // form 1000 groups of three, giving 4000 characters and no padding.
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
    std::string text = Base64Encode(big);
    EXPECT_EQ(text.size(), 4000u);
    EXPECT_EQ(text.find_first_of("\r\n "), std::string::npos);
    EXPECT_EQ(Base64Decode(text), big);
}

TEST(Base64, DecodingSkipsWhiteSpaceAndRefusesBadAlphabetOrPadding) {
    EXPECT_EQ(ToString(Base64Decode(" Zm9v\r\nYg==\t\n")), "foob");
    EXPECT_EQ(ToString(Base64Decode("Zm 8=")), "fo");
    // These cover incomplete groups, '=' in a wrong place, data after padding and characters
    // outside the alphabet, among them '-' and '_' of the URL variant. The Try form and the
    // throwing form must reach the same verdict on each.
    for (std::string bad : {"Zm9", "Zm9vY", "Zm=v", "Zg=a", "Z===", "====", "Zg==Zg==", "Zm9v!g==", "Zm9v-_==",
                            "Zm9v\xC3\xA9g=", "Zg="}) {
        SCOPED_TRACE(bad);
        Bytes out;
        EXPECT_FALSE(TryBase64Decode(bad, out));
        EXPECT_THROW(Base64Decode(bad), platform::FormatException);
    }
}

// ---------------------------------------------------------------- URL encoding

TEST(UrlEncoding, EncodesAsQueryStringsNeed) {
    EXPECT_EQ(UrlEncode("aZ09-_.~"), "aZ09-_.~");
    // Because a space is written as '+', a literal plus has to become %2B or it would come back as
    // a space. Passing false, as below, writes the space as %20.
    EXPECT_EQ(UrlEncode("a+b/c=d e"), "a%2Bb%2Fc%3Dd+e");
    EXPECT_EQ(UrlEncode("a b", false), "a%20b");
    EXPECT_EQ(UrlEncode("&?#%\xC3\xA9"), "%26%3F%23%25%C3%A9");
    EXPECT_EQ(UrlDecode("a%2Bb%2fc%3Dd+e%20f"), "a+b/c=d e f");
    EXPECT_EQ(UrlDecode("100%"), "100%");
    // An escape without two hex digits is kept literally: "%zz" has none and "%4" ends too early.
    EXPECT_EQ(UrlDecode("%zz%4"), "%zz%4");
    EXPECT_EQ(UrlDecode("%C3%A9%FF"), "\xC3\xA9\xEF\xBF\xBD");
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(char(c));
    // The bytes from 0x80 upwards do not form valid UTF-8 in this sequence, and decoding replaces
    // such bytes. The round trip therefore equals the sanitized text, not the raw one.
    EXPECT_EQ(UrlDecode(UrlEncode(all)), SanitizeUtf8(all));
    EXPECT_EQ(UrlDecode(UrlEncode(MixedText, false)), MixedText);
}

// ---------------------------------------------------------------- digests

TEST(Digest, KnownAnswers) {
    EXPECT_EQ(Md5Hex(std::string_view("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex(std::string_view("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5Hex(AsBytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Sha1Hex(AsBytes("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha256Hex(AsBytes("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// MD5 is computed without the cryptographic library: the RFC 1321 test suite, then every length
// across the padding's block boundaries (55/56/63/64 bytes and their multiples) against the library.
TEST(Digest, Md5MatchesTheLibrary) {
    const std::pair<std::string, std::string> suite[] = {
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : suite) EXPECT_EQ(Md5Hex(std::string_view(text)), digest) << text;

    std::string text;
    // One byte is appended at the end of each pass, so text.size() equals length whenever the
    // digests are compared.
    for (size_t length = 0; length <= 300; ++length) {
        unsigned char expected[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        // Fatal on failure, because expected and size would hold no digest to compare with.
        ASSERT_EQ(EVP_Digest(text.data(), text.size(), expected, &size, EVP_md5(), nullptr), 1);
        EXPECT_EQ(Md5(AsBytes(text)), Bytes(expected, expected + size)) << "length " << length;
        text.push_back(static_cast<char>((length * 131 + 7) & 0xff));
    }
}

// ---------------------------------------------------------------- PBKDF2 and AES

TEST(Cipher, Pbkdf2HmacSha1KnownAnswers) {
    struct Case {
        std::string password, salt;
        int iterations;
        size_t length;
        const char* expected;
    };
    // SHA-1 yields 20 bytes per block, so the 25-byte case needs a second block and cuts it short.
    // The strings with an embedded zero are built with explicit lengths, since a plain literal
    // would end at that zero.
    const std::vector<Case> cases = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ToHex(Pbkdf2HmacSha1(AsBytes(c.password), AsBytes(c.salt), c.iterations, c.length)), c.expected);
    }
    EXPECT_THROW(Pbkdf2HmacSha1(AsBytes("p"), AsBytes("s"), 0, 16), platform::ArgumentException);
    // Empty password and salt are accepted. The 48 bytes need three blocks, 60 bytes cut to 48.
    EXPECT_EQ(Pbkdf2HmacSha1({}, {}, 1, 48).size(), 48u);
}

namespace {

// Four AES blocks, 64 bytes, so it can be encrypted without padding.
const char* NistPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* NistIv = "000102030405060708090a0b0c0d0e0f";

}  // namespace

TEST(Cipher, AesCbcKnownAnswers) {
    struct Case {
        const char* key;
        const char* cipher;
    };
    // The keys have 16 and 32 bytes, selecting AES-128 and AES-256; the calls below name no key
    // size apart from the key itself.
    const std::vector<Case> cases = {
        {"2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    Bytes plain = FromHex(NistPlain), iv = FromHex(NistIv);
    for (const auto& c : cases) {
        Bytes key = FromHex(c.key);
        EXPECT_EQ(ToHex(AesCbcEncrypt(plain, key, iv, CipherPadding::None)), c.cipher);
        EXPECT_EQ(AesCbcDecrypt(FromHex(c.cipher), key, iv, CipherPadding::None), plain);
        // With PKCS#7 the same blocks come first, then one whole block of padding.
        Bytes padded = AesCbcEncrypt(plain, key, iv);
        ASSERT_EQ(padded.size(), 80u);
        EXPECT_EQ(ToHex(ByteView(padded).first(64)), c.cipher);
        EXPECT_EQ(AesCbcDecrypt(padded, key, iv), plain);
    }
}

TEST(Cipher, Pkcs7PaddingAndFailuresOnDecrypt) {
    Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c"), iv = FromHex(NistIv);
    for (size_t n : {0u, 1u, 15u, 16u, 17u}) {
        Bytes plain(n, 'x');
        Bytes cipher = AesCbcEncrypt(plain, key, iv);
        // Padding adds at least one byte, so a length already on a block boundary grows by a whole
        // block: 15 gives 16, but 16 gives 32. Without that, unpadding could not tell data from
        // padding.
        EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16);
        EXPECT_EQ(AesCbcDecrypt(cipher, key, iv), plain);
    }
    // A text whose padded form is known not to decrypt with another key: check several texts, since a
    // random final block can end in a valid pad byte by chance (about one in 256).
    Bytes otherKey = FromHex("000102030405060708090a0b0c0d0e0f");
    int failures = 0;
    for (int i = 0; i < 16; ++i) {
        Bytes cipher = AesCbcEncrypt(ToBytes("secret text " + std::to_string(i)), key, iv);
        try {
            AesCbcDecrypt(cipher, otherKey, iv);
        } catch (const platform::FormatException&) {
            ++failures;
        }
    }
    // Up to two of the sixteen texts may decrypt to something with valid padding. Key, IV and
    // texts are fixed, so the count is the same on every run.
    EXPECT_GE(failures, 14);
    Bytes cipher = AesCbcEncrypt(ToBytes("hello"), key, iv);
    EXPECT_THROW(AesCbcDecrypt(Bytes(cipher.begin(), cipher.end() - 1), key, iv), platform::FormatException);
    // Even an empty text encrypts to one block, so an empty ciphertext cannot be valid.
    EXPECT_THROW(AesCbcDecrypt({}, key, iv), platform::FormatException);
    EXPECT_THROW(AesCbcEncrypt(Bytes(15), key, iv, CipherPadding::None), platform::FormatException);
    // A key or IV of the wrong length is reported as a bad argument, whereas data of the wrong
    // length, as above, is a format error.
    EXPECT_THROW(AesCbcEncrypt(Bytes(16), Bytes(15), iv), platform::ArgumentException);
    EXPECT_THROW(AesCbcEncrypt(Bytes(16), key, Bytes(8)), platform::ArgumentException);
}
