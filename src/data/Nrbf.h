// Byte-level pieces of the binary serialisation format the save file is
// written in: record and type codes, little-endian integers, length-prefixed
// UTF-8 strings, and a bounds-checked reader for untrusted bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace data::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Int32 = 8,
};

enum class ArrayType : std::uint8_t { Single = 0 };

// The name of a record type byte for messages ("BinaryArray", "undefined 19").
std::string RecordTypeName(std::uint8_t type);
std::string BinaryTypeName(std::uint8_t type);
std::string PrimitiveTypeName(std::uint8_t type);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF); `badAt` gets the offset of the first bad byte.
bool IsValidUtf8(std::string_view text, std::size_t* badAt = nullptr);

// The largest string length a length prefix can carry.
inline constexpr std::size_t kMaxLpsLength = 0x7fffffff;

void AppendU8(std::string& out, std::uint8_t v);
void AppendI32(std::string& out, std::int32_t v);
// The byte count in 7-bit groups, lowest first, then the bytes.
void AppendLps(std::string& out, std::string_view text);
void AppendRecordType(std::string& out, RecordType type);

// A fault in the bytes, at a byte offset of the stream.
class FormatError : public std::runtime_error {
 public:
  FormatError(std::size_t offset, const std::string& message) : std::runtime_error(message), offset_(offset) {}
  std::size_t Offset() const { return offset_; }

 private:
  std::size_t offset_;
};

// Reads the stream front to back; every read is checked against the bytes
// that remain and throws FormatError naming `what` when they do not suffice.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t Offset() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

  std::uint8_t U8(std::string_view what);
  std::int32_t I32(std::string_view what);
  // A length-prefixed string of at most `maxBytes` bytes of valid UTF-8; a
  // view into the stream.
  std::string_view Lps(std::string_view what, std::size_t maxBytes);

  [[noreturn]] void Fail(std::size_t offset, const std::string& message) const;

 private:
  void Need(std::size_t n, std::string_view what) const;
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace data::nrbf
