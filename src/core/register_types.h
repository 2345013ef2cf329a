#pragma once
namespace platform { class Registry; }
namespace core { void register_types(platform::Registry& registry); }
