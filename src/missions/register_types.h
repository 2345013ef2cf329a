#pragma once
namespace platform { class Registry; }
namespace missions { void register_types(platform::Registry& registry); }
