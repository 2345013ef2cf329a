/*
 * Sends GET requests through one libcurl multi handle and discards the response bodies. Get queues
 * a request and starts it if a slot is free. Poll has to be called repeatedly: it moves transfers
 * on, releases finished ones and refills their slots from the queue. An outcome is not reported; a
 * request just stops being listed.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>

#include "platform/content/Settings.h"
#include "platform/log/Log.h"

namespace platform {

namespace {

// One process-wide libcurl set-up, made before the first client and kept.
bool CurlReady() {
  // Runs once, on the first call; a failure is remembered too and not retried.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

// Claiming the full byte count tells libcurl the data was consumed; a smaller count would abort
// the transfer.
std::size_t DropBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

long SettingNumber(const Settings& settings, std::string_view name, long fallback, long low, long high) {
  const std::string text = settings.Value(name);
  long value = 0;
  // Parsing stops at the first character that is not part of the number, so "500ms" leaves `end`
  // short of the text's end and gets the fallback.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    if (!text.empty())
      LogWarning("setting " + std::string(name) + " must be a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high) + "; using " + std::to_string(fallback));
    return fallback;
  }
  return value;
}

}  // namespace

HttpClient::HttpClient(Engine& engine)
    : HttpClient(static_cast<int>(SettingNumber(engine.GetSettings(), "HttpTimeoutMs", kDefaultTimeoutMs, 1, 60000)),
                 static_cast<std::size_t>(SettingNumber(engine.GetSettings(), "HttpMaxInFlight",
                                                        static_cast<long>(kDefaultMaxInFlight), 1, 64))) {}

HttpClient::HttpClient(int timeoutMs, std::size_t maxInFlight, std::size_t maxQueued)
    : timeoutMs_(std::max(1, timeoutMs)),
      maxInFlight_(std::max<std::size_t>(1, maxInFlight)),
      maxQueued_(std::max<std::size_t>(1, maxQueued)) {
  if (CurlReady()) multi_ = curl_multi_init();
  if (!multi_) LogWarning("HTTP: libcurl could not start; no requests will be sent");
  active_.reserve(maxInFlight_);
}

HttpClient::~HttpClient() {
  // Each easy handle is detached and freed before the multi handle it belongs to.
  for (const Active& a : active_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(a.easy));
    curl_easy_cleanup(static_cast<CURL*>(a.easy));
  }
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient::RequestId HttpClient::Get(std::string url) {
  if (url.empty() || !multi_) return 0;
  // A full queue gives up its oldest entry for the new one; the dropped id then counts as done.
  if (queued_.size() >= maxQueued_) {
    queued_.pop_front();
    ++dropped_;
    if (!droppedLogged_) {
      droppedLogged_ = true;
      LogWarning("HTTP: more than " + std::to_string(maxInFlight_ + maxQueued_) +
                 " requests waiting; the oldest queued ones are dropped");
    }
  }
  const RequestId id = nextId_++;
  queued_.push_back({id, std::move(url)});
  StartQueued();
  return id;
}

void HttpClient::StartQueued() {
  while (active_.size() < maxInFlight_ && !queued_.empty()) {
    Pending p = std::move(queued_.front());
    queued_.pop_front();
    CURL* easy = curl_easy_init();
    // The request has already left the queue, so a failed set-up discards it and the loop tries
    // the next.
    if (!easy) continue;
    curl_easy_setopt(easy, CURLOPT_URL, p.url.c_str());  // libcurl copies the text
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which matters in a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs_));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs_));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DropBody);
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
      curl_easy_cleanup(easy);
      continue;
    }
    active_.push_back({p.id, easy});
  }
}

void HttpClient::Poll() {
  if (!multi_ || active_.empty()) return;
  int running = 0;
  curl_multi_perform(static_cast<CURLM*>(multi_), &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // Copied out first because `msg` does not survive removing the handle.
    CURL* easy = msg->easy_handle;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    curl_easy_cleanup(easy);
    std::erase_if(active_, [easy](const Active& a) { return a.easy == easy; });
  }
  StartQueued();
}

// True for 0, which Get returns when it refuses a request, and for ids in neither list.
bool HttpClient::Done(RequestId id) const {
  if (id == 0) return true;
  for (const Active& a : active_)
    if (a.id == id) return false;
  for (const Pending& p : queued_)
    if (p.id == id) return false;
  return true;
}

}  // namespace platform
