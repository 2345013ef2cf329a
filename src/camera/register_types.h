#pragma once
namespace platform { class Registry; }
namespace camera { void register_types(platform::Registry& registry); }
