// The game in a window: the frame loop around Engine::Step with the window,
// the renderer, the UI drawing, the input devices and the sound device.
#pragma once

#include <string>

#include "Options.h"
#include "platform/engine/Engine.h"

namespace app {

// The engine's configuration for a run, windowed or headless: the seed from
// --seed, else from the clock.
platform::EngineConfig EngineConfigFor(const Options& options, const platform::Registry& registry,
                                       const std::string& contentDir, const std::string& dataDir);

// Queues the frames of an --input file on the engine's scripted input;
// false with `error` naming the file when it cannot be read or is malformed.
bool LoadInputScript(platform::Engine& engine, const std::string& path, std::string& error);

// Runs until the window closes (or the screenshot is written); the exit code.
int RunWindowed(const Options& options, const platform::Registry& registry, const std::string& contentDir,
                const std::string& dataDir);

}  // namespace app
