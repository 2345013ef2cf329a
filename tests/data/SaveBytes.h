// Helpers for tests that take save streams apart: the golden file, byte
// pieces in the stream's encoding, and search-and-replace on a stream.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "data/Nrbf.h"

namespace save_bytes {

inline std::string Golden() {
  std::ifstream in(std::string(ZUMBREL_TEST_FIXTURES) + "/default.save", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string I32(std::int32_t v) {
  std::string s;
  data::nrbf::AppendI32(s, v);
  return s;
}

inline std::string Lps(std::string_view text) {
  std::string s;
  data::nrbf::AppendLps(s, text);
  return s;
}

inline std::string Byte(int v) { return std::string(1, static_cast<char>(v)); }

// Replaces the one occurrence of `from`; fails the test when there is none or more.
inline void ReplaceOnce(std::string& bytes, const std::string& from, const std::string& to) {
  const auto at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << "pattern not in the stream";
  ASSERT_EQ(bytes.find(from, at + 1), std::string::npos) << "pattern found more than once";
  bytes.replace(at, from.size(), to);
}

inline void ReplaceFirst(std::string& bytes, const std::string& from, const std::string& to) {
  const auto at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << "pattern not in the stream";
  bytes.replace(at, from.size(), to);
}

// Puts `record` just before the end record.
inline void InsertBeforeEnd(std::string& bytes, const std::string& record) { bytes.insert(bytes.size() - 1, record); }

}  // namespace save_bytes
