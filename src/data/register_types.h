#pragma once
namespace platform { class Registry; }
namespace data { void register_types(platform::Registry& registry); }
