// The format's smallest pieces: length prefixes, UTF-8 and bounded reads.
#include "data/Nrbf.h"

#include <gtest/gtest.h>

#include <string>

using namespace data::nrbf;

namespace {

// Checks the byte-level pieces that the save format is built on: AppendLps and AppendI32 on the
// writing side, ByteReader and IsValidUtf8 on the reading side. Prefix isolates the length bytes
// by appending n characters of text and cutting those n off the end again. Malformed input must
// end in a FormatError whose text names the problem.
std::string Prefix(std::size_t n) {
  std::string s;
  AppendLps(s, std::string(n, 'a'));
  return s.substr(0, s.size() - n);
}

TEST(Nrbf, LengthPrefixesUseSevenBitGroupsLowestFirst) {
  EXPECT_EQ(Prefix(0), std::string(1, '\0'));
  EXPECT_EQ(Prefix(5), "\x05");
  EXPECT_EQ(Prefix(127), "\x7f");
  EXPECT_EQ(Prefix(128), "\x80\x01");
  // 200 is 72 + 1 * 128. The low group 72 (0x48) goes first with the continuation bit set, giving
  // 0xc8, and the 1 follows.
  EXPECT_EQ(Prefix(200), "\xc8\x01");
  EXPECT_EQ(Prefix(16384), std::string("\x80\x80\x01", 3));
}

TEST(Nrbf, ReadsLengthPrefixesOfOneToFiveBytes) {
  struct Case {
    std::string bytes;
    std::size_t length;
  };
  const std::string big(16384, 'b');
  // The literals are split after the escape because a, b and c are hex digits and would be read as
  // part of it. The second case spells 3 in two bytes, which is longer than needed but accepted.
  for (const Case& c : {Case{std::string("\x03" "abc"), 3}, Case{std::string("\x83\x00" "abc", 5), 3},
                        Case{std::string("\x80\x80\x01", 3) + big, 16384}}) {
    ByteReader in(c.bytes);
    EXPECT_EQ(in.Lps("s", 1 << 20).size(), c.length);
    EXPECT_TRUE(in.AtEnd());
  }
}

TEST(Nrbf, RefusesBadLengthPrefixes) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  // The over-the-limit case has no text after its prefix, yet must report the limit and not a
  // truncation: the limit is checked before the bytes left.
  const Case cases[] = {
      {"sixth byte", std::string("\x81\x80\x80\x80\x80\x00", 6), "not a valid length prefix"},
      {"fifth byte above 31 bits", std::string("\xff\xff\xff\xff\x08", 5), "not a valid length prefix"},
      {"prefix cut short", std::string("\x81\x80", 2), "truncated"},
      {"longer than the bytes left", std::string("\x05" "abc"), "truncated: s needs 5 bytes, 3 remain"},
      {"over the limit", std::string("\xff\xff\xff\xff\x07", 5), "s is 2147483647 bytes long; the limit is 100"},
      {"not UTF-8", std::string("\x02\xc3\x28"), "s is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    ByteReader in(c.bytes);
    try {
      in.Lps("s", 100);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(Nrbf, Utf8AcceptsWellFormedTextOnly) {
  for (const char* good : {"", "plain", "Ниво", "レベル", "\xf0\x9f\x8e\xae", "\xed\x9f\xbf", "\xf4\x8f\xbf\xbf"})
    EXPECT_TRUE(IsValidUtf8(good)) << good;
  struct Bad {
    const char* text;
    std::size_t at;
  };
  for (const Bad& b : {Bad{"ab\x80", 2}, Bad{"\xc0\xaf", 0}, Bad{"\xc1\xbf", 0}, Bad{"x\xe0\x80\xaf", 1},
                       Bad{"\xed\xa0\x80", 0}, Bad{"\xf0\x8f\xbf\xbf", 0}, Bad{"\xf4\x90\x80\x80", 0},
                       Bad{"\xf5\x80\x80\x80", 0}, Bad{"\xe2\x82", 0}, Bad{"\xe2\x28\xa1", 0}}) {
    // Starts at an offset that no case expects, so a call that leaves it unset fails. The expected
    // offset is the first byte of the bad sequence, not the byte that breaks it.
    std::size_t at = 99;
    EXPECT_FALSE(IsValidUtf8(b.text, &at)) << b.text;
    EXPECT_EQ(at, b.at) << b.text;
  }
}

TEST(Nrbf, IntegersAreLittleEndian) {
  std::string s;
  AppendI32(s, -2);
  AppendI32(s, 0x01020304);
  EXPECT_EQ(s, std::string("\xfe\xff\xff\xff\x04\x03\x02\x01", 8));
  ByteReader in(s);
  EXPECT_EQ(in.I32("a"), -2);
  EXPECT_EQ(in.I32("b"), 0x01020304);
  EXPECT_THROW(in.U8("c"), FormatError);
}

}  // namespace
