#pragma once
namespace platform { class Registry; }
namespace triggers { void register_types(platform::Registry& registry); }
