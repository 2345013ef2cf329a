#pragma once
namespace platform { class Registry; }
namespace character { void register_types(platform::Registry& registry); }
