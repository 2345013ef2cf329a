#pragma once
namespace platform { class Registry; }
namespace ui { void register_types(platform::Registry& registry); }
