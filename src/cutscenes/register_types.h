#pragma once
namespace platform { class Registry; }
namespace cutscenes { void register_types(platform::Registry& registry); }
