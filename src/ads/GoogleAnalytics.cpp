/*
 * Builds analytics hits as query strings and sends each as a GET request to the configured
 * endpoint. TakeValues must run before a hit is built, since it fills the fields that QueryStart
 * joins; the screen and event queries then add their own parts. The client identifier is kept in a
 * file in the data folder, so that later runs report the same one.
 */
#include "ads/GoogleAnalytics.h"

#include "ads/AdIds.h"
#include "ads/KeepSingle.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/math/Text.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiInput.h"

#ifndef ZUMBREL_APP_VERSION
// Stands in when the build defines no version; the value goes out in each hit's "av" field.
#define ZUMBREL_APP_VERSION "0.0.0"
#endif

namespace ads {

platform::Ref<GoogleAnalytics> GoogleAnalytics::instance;

std::string_view AppVersion() { return ZUMBREL_APP_VERSION; }

namespace {

constexpr const char* kClientIdFile = "analytics-client-id";

// Accepts 36 characters with dashes at 8, 13, 18 and 23 and lower-case hex digits elsewhere.
// Upper-case digits fail, and the version and variant digits are not checked. A file that fails
// this is replaced with a new identifier.
bool IsClientId(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string RandomUuid() {
  std::random_device device;
  std::uniform_int_distribution<int> nibble(0, 15);
  static constexpr char kHex[] = "0123456789abcdef";
  // Filled with dashes at the start, so the four separator positions can simply be skipped.
  std::string id(36, '-');
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) continue;
    int v = nibble(device);
    if (i == 14) v = 4;                  // version 4: random
    // Keeps the low two bits and sets the high one, giving 8, 9, a or b: a drawn 5 becomes 8 | 1 =
    // 9.
    if (i == 19) v = 8 | (v & 3);        // RFC 4122 variant
    id[i] = kHex[v];
  }
  return id;
}

}  // namespace

// Returns the stored identifier if it is well formed, otherwise makes one and tries to store it. A
// failed save still returns a usable identifier. With no data folder, each call gives a different
// one.
std::string ClientIdentifier(const std::string& dataDir) {
  if (dataDir.empty()) return RandomUuid();
  const std::filesystem::path path = std::filesystem::path(dataDir) / kClientIdFile;
  {
    // The enclosing block closes this reader before the rename below replaces the file.
    std::ifstream in(path);
    std::string line;
    if (in && std::getline(in, line) && IsClientId(line)) return line;
  }
  const std::string id = RandomUuid();
  // Written beside the target and then renamed over it, so an interrupted write does not leave
  // half an identifier under the real name.
  const std::filesystem::path temp = path.string() + ".tmp";
  std::ofstream out(temp, std::ios::trunc);
  out << id << '\n';
  // Closing flushes the text, so the tests of the stream below also catch a write that fails this
  // late.
  out.close();
  std::error_code ec;
  if (out) std::filesystem::rename(temp, path, ec);
  if (!out || ec) {
    std::filesystem::remove(temp, ec);
    platform::LogWarning("analytics: could not keep the client identifier in " + path.string() +
                         "; a new one is made each run");
  }
  return id;
}

void GoogleAnalytics::OnCreated() {
  if (!KeepSingle(instance, *this)) return;
}

void GoogleAnalytics::OnDestroyed() {
  if (instance.Get() == this) instance = nullptr;
}

void GoogleAnalytics::OnFirstFrame() { TakeValues(); }

void GoogleAnalytics::TakeValues() {
  auto& engine = platform::Engine::Current();
  bundleID = "1";
  appName = "1";
  AdIds::Read(engine.GetSettings());
  propertyID = AdIds::propertyID;
  appVersion = std::string(AppVersion());
  const platform::Vec2 size = engine.GetService<platform::UiInput>().ScreenSize();
  // The casts drop fractions: 1920.5 by 1080 becomes "1920x1080".
  screenRes = std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
  clientID = ClientIdentifier(engine.Config().dataDir);
}

// Everything a hit carries before its own fields, in the table's order.
std::string GoogleAnalytics::QueryStart(std::string_view hitType) const {
  std::string q = "v=1&ul=en-us&t=";
  q += hitType;
  q += "&sr=" + screenRes;
  q += "&an=" + platform::UrlEscape(appName);
  q += "&a=448166238&tid=" + propertyID;
  q += "&aid=" + bundleID;
  q += "&cid=" + platform::UrlEscape(clientID);
  q += "&_u=.sB&av=" + appVersion;
  q += "&_v=ma1b3";
  return q;
}

std::string GoogleAnalytics::ScreenQuery(std::string_view title) const {
  std::string q = QueryStart("appview");
  // Titles are free text; unescaped, an "&" in one would begin a new field.
  q += "&cd=" + platform::UrlEscape(title);
  q += "&qt=2500&z=185";
  return q;
}

std::string GoogleAnalytics::EventQuery(std::string_view titleCat, std::string_view titleAction) const {
  std::string q = QueryStart("event");
  q += "&ec=" + platform::UrlEscape(titleCat);
  q += "&ea=" + platform::UrlEscape(titleAction);
  q += "&qt=2500&z=185";
  return q;
}

void GoogleAnalytics::LogScreen(std::string_view title) {
  const std::string endpoint = platform::Engine::Current().GetSettings().Value("AnalyticsEndpoint");
  // An empty endpoint switches the hits off before any query is built.
  if (endpoint.empty()) return;
  Send(endpoint + "?" + ScreenQuery(title));
}

void GoogleAnalytics::LogEvent(std::string_view titleCat, std::string_view titleAction) {
  const std::string endpoint = platform::Engine::Current().GetSettings().Value("AnalyticsEndpoint");
  if (endpoint.empty()) return;
  Send(endpoint + "?" + EventQuery(titleCat, titleAction));
}

void GoogleAnalytics::Send(std::string url) {
  auto& http = platform::Engine::Current().GetService<platform::HttpClient>();
  const platform::HttpClient::RequestId www = http.Get(std::move(url));
  // An id of 0 leaves nothing to wait for, so no routine is started.
  if (www != 0) StartRoutine(Process(www));
}

// Waits for the request to finish and does not look at its outcome. The client is looked up on
// each check, and the wait also ends if the service has gone.
platform::Routine GoogleAnalytics::Process(platform::HttpClient::RequestId www) {
  co_await platform::Until{[www] {
    auto* http = platform::Engine::Current().FindService<platform::HttpClient>();
    return !http || http->Done(www);
  }};
}

}  // namespace ads
