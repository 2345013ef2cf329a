/*
 * Declares the ads registration call; Registry is only forward-declared, as a reference needs no
 * more.
 */
#pragma once

namespace platform {
class Registry;
}

namespace ads {
void register_types(platform::Registry& registry);
}
