#include "data/register_types.h"
namespace data { void register_types(platform::Registry&) {} }
