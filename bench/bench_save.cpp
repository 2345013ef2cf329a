// Save plus load of the default record, as every coin change does it: the
// stream alone, and through the save file (write beside, flush, rename, read).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/SaveLoadData.h"
#include "data/SaveStream.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace {

// Runs purely in memory; the one string is reused by every write.
void BM_SaveStreamRoundTrip(benchmark::State& state) {
  const data::GameData record;
  std::string bytes;
  for (auto _ : state) {
    if (!data::WriteSaveStream(record, bytes)) state.SkipWithError("write failed");
    auto back = data::ReadSaveStream(bytes);
    if (!back) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(back);
  }
  // Each round trip counts the stream's length once, though it is both written and read: 1000
  // iterations of a 500-byte stream report 500,000 bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SaveStreamRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_SaveFileRoundTrip(benchmark::State& state) {
  // mkdtemp replaces the trailing X characters in place, so the path must be a writable string;
  // afterwards it holds the real folder name.
  std::string folder = (std::filesystem::temp_directory_path() / "zumbrel-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  platform::logsink::SetStderr(false);
  {
    platform::EngineConfig config;
    config.dataDir = folder;
    // The engine lives in an inner block so that it is gone before its data folder is deleted
    // below.
    platform::Engine engine(config);
    const data::GameData record;
    for (auto _ : state) {
      if (!data::SaveLoadData::SaveData(record)) state.SkipWithError("save failed");
      auto back = data::SaveLoadData::LoadData();
      if (!back) state.SkipWithError("load failed");
      benchmark::DoNotOptimize(back);
    }
  }
  // With an error code passed, a failed removal does not throw.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SaveFileRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
