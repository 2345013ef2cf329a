#include "platform/content/ContentFile.h"

#include <filesystem>
#include <fstream>

namespace platform {

bool ReadContentFile(const std::string& path, std::string& out, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A pipe or a device would block the reader or never end.
  if (!fs::is_regular_file(path, ec)) {
    why = fs::exists(path, ec) ? "not a regular file" : "no such file";
    return false;
  }
  const auto size = fs::file_size(path, ec);
  if (ec) {
    why = "its size cannot be read: " + ec.message();
    return false;
  }
  if (size > kMaxContentFileBytes) {
    why = "the file is " + std::to_string(size) + " bytes; a content file holds at most " +
          std::to_string(kMaxContentFileBytes);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot open the file";
    return false;
  }
  // One byte more than allowed tells a file that grew since its size was read.
  out.resize(static_cast<std::size_t>(size) + 1);
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  out.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) {
    why = "cannot read the file";
    return false;
  }
  if (out.size() > size) {
    why = "the file changed while it was read";
    return false;
  }
  return true;
}

bool ParseJson(std::string_view text, Json& out, std::string& error) {
  // Numbers that overflow a double are refused as out_of_range, not parse_error:
  // both mean the text is not JSON this game can read.
  try {
    out = Json::parse(text);
    return true;
  } catch (const Json::exception& e) {
    error = std::string("not valid JSON: ") + e.what();
    return false;
  }
}

}  // namespace platform
