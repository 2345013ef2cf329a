#include "core/register_types.h"
namespace core { void register_types(platform::Registry&) {} }
