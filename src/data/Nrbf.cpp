/*
 * Provides the low-level coding that a save stream is built from. The name functions turn type
 * bytes into text for messages, the Append functions add encoded values to the end of a string,
 * and ByteReader decodes the same encodings from a view with a moving position. Reads go through
 * Need before they touch bytes, and a fault leaves as a FormatError that carries a stream offset.
 * Writer and reader must agree on byte order and length prefixes, so a change to one needs the
 * matching change to the other.
 */
#include "data/Nrbf.h"

namespace data::nrbf {

std::string RecordTypeName(std::uint8_t type) {
  switch (type) {
    case 0: return "SerializationHeader";
    case 1: return "ClassWithId";
    case 2: return "SystemClassWithMembers";
    case 3: return "ClassWithMembers";
    case 4: return "SystemClassWithMembersAndTypes";
    case 5: return "ClassWithMembersAndTypes";
    case 6: return "BinaryObjectString";
    case 7: return "BinaryArray";
    case 8: return "MemberPrimitiveTyped";
    case 9: return "MemberReference";
    case 10: return "ObjectNull";
    case 11: return "MessageEnd";
    case 12: return "BinaryLibrary";
    case 13: return "ObjectNullMultiple256";
    case 14: return "ObjectNullMultiple";
    case 15: return "ArraySinglePrimitive";
    case 16: return "ArraySingleObject";
    case 17: return "ArraySingleString";
    case 21: return "MethodCall";
    case 22: return "MethodReturn";
    default: return "undefined record type " + std::to_string(type);
  }
}

std::string BinaryTypeName(std::uint8_t type) {
  switch (type) {
    case 0: return "Primitive";
    case 1: return "String";
    case 2: return "Object";
    case 3: return "SystemClass";
    case 4: return "Class";
    case 5: return "ObjectArray";
    case 6: return "StringArray";
    case 7: return "PrimitiveArray";
    default: return "undefined member type " + std::to_string(type);
  }
}

std::string PrimitiveTypeName(std::uint8_t type) {
  // Indexed by the type byte; the null entries at 0 and 4 hold the places of undefined codes, so
  // later names keep their positions.
  static constexpr const char* kNames[] = {nullptr,  "Boolean", "Byte",   "Char",     nullptr, "Decimal",
                                           "Double", "Int16",   "Int32",  "Int64",    "SByte", "Single",
                                           "TimeSpan", "DateTime", "UInt16", "UInt32", "UInt64", "Null",
                                           "String"};
  if (type < std::size(kNames) && kNames[type]) return kNames[type];
  return "undefined primitive type " + std::to_string(type);
}

// Walks the text one sequence at a time: the lead byte gives the length and narrows the range of
// the second byte, and further bytes need only the continuation pattern. `badAt` is written only
// on failure and gets the offset where the faulty sequence starts. Empty text is valid.
bool IsValidUtf8(std::string_view text, std::size_t* badAt) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  auto bad = [&](std::size_t at) {
    if (badAt) *badAt = at;
    return false;
  };
  while (i < n) {
    const unsigned c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned lo = 0x80, hi = 0xbf;  // allowed range of the second byte
    // 0xc0 and 0xc1 are left out because they could only begin overlong forms of ASCII characters.
    if (c >= 0xc2 && c <= 0xdf) {
      len = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
      len = 3;
      if (c == 0xe0) lo = 0xa0;  // overlong
      if (c == 0xed) hi = 0x9f;  // surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
      len = 4;
      if (c == 0xf0) lo = 0x90;  // overlong
      if (c == 0xf4) hi = 0x8f;  // above U+10FFFF
    } else {
      return bad(i);
    }
    // Must come before the lookups below, which would otherwise read past the end when the text
    // stops in the middle of a sequence.
    if (n - i < len) return bad(i);
    if (s[i + 1] < lo || s[i + 1] > hi) return bad(i);
    for (std::size_t k = 2; k < len; ++k)
      if ((s[i + k] & 0xc0) != 0x80) return bad(i);
    i += len;
  }
  return true;
}

void AppendU8(std::string& out, std::uint8_t v) { out.push_back(static_cast<char>(v)); }

void AppendI32(std::string& out, std::int32_t v) {
  // Splits the unsigned form so that the shifts are well defined for negative values; 258 is
  // written as the bytes 02 01 00 00.
  const auto u = static_cast<std::uint32_t>(v);
  const char b[4] = {static_cast<char>(u & 0xff), static_cast<char>((u >> 8) & 0xff),
                     static_cast<char>((u >> 16) & 0xff), static_cast<char>((u >> 24) & 0xff)};
  out.append(b, 4);
}

void AppendLps(std::string& out, std::string_view text) {
  auto n = static_cast<std::uint32_t>(text.size());
  // The high bit marks that another length byte follows. A length of 300 leaves 0x2c in the low
  // seven bits and 2 above them, so it is written as 0xac 0x02. The loop runs at least once, which
  // gives an empty string its single zero byte.
  do {
    std::uint8_t b = n & 0x7f;
    n >>= 7;
    if (n) b |= 0x80;
    AppendU8(out, b);
  } while (n);
  out.append(text);
}

void AppendRecordType(std::string& out, RecordType type) { AppendU8(out, static_cast<std::uint8_t>(type)); }

void ByteReader::Fail(std::size_t offset, const std::string& message) const { throw FormatError(offset, message); }

void ByteReader::Need(std::size_t n, std::string_view what) const {
  // Compares with what remains instead of adding `n` to the position, so a huge `n` cannot
  // overflow the check.
  if (Remaining() < n)
    Fail(pos_, "truncated: " + std::string(what) + " needs " + std::to_string(n) + " byte" + (n == 1 ? "" : "s") +
                   ", " + std::to_string(Remaining()) + " remain");
}

std::uint8_t ByteReader::U8(std::string_view what) {
  Need(1, what);
  return static_cast<std::uint8_t>(bytes_[pos_++]);
}

std::int32_t ByteReader::I32(std::string_view what) {
  Need(4, what);
  std::uint32_t u = 0;
  // Each byte passes through an unsigned type first; a signed char of 0x80 or more would otherwise
  // spread its sign into the higher bits.
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
  pos_ += 4;
  return static_cast<std::int32_t>(u);
}

// Decodes the prefix, checks the length against the limit and the remaining bytes, then checks the
// text. The returned view shares the reader's bytes and is valid only as long as they are.
std::string_view ByteReader::Lps(std::string_view what, std::size_t maxBytes) {
  const std::size_t start = pos_;
  std::uint32_t length = 0;
  for (int i = 0;; ++i) {
    const std::uint8_t b = U8(what);
    // Four bytes supply 28 bits, so the fifth may add only three more. The test also refuses a
    // continuation bit there, which ends the loop after five bytes at the latest.
    if (i == 4 && b > 0x07)
      Fail(start, "the length of " + std::string(what) + " is not a valid length prefix (more than 31 bits)");
    length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
    if (!(b & 0x80)) break;
  }
  if (length > maxBytes)
    Fail(start, std::string(what) + " is " + std::to_string(length) + " bytes long; the limit is " +
                    std::to_string(maxBytes));
  Need(length, what);
  const std::string_view text = bytes_.substr(pos_, length);
  std::size_t badAt = 0;
  if (!IsValidUtf8(text, &badAt)) Fail(pos_ + badAt, std::string(what) + " is not valid UTF-8");
  pos_ += length;
  return text;
}

}  // namespace data::nrbf
