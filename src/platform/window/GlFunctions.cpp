/*
 * Defines one pointer, initially null, for each entry of the two GL lists and fills them through
 * SDL. Load needs a current context, and a call through an entry before that is a call through
 * null.
 */
#include "platform/window/GlFunctions.h"

#include <SDL.h>

namespace gl {
#define ZUMBREL_GL_DEFINE(type, name) type name = nullptr;
ZUMBREL_GL_FUNCTIONS(ZUMBREL_GL_DEFINE)
ZUMBREL_GL_OPTIONAL_FUNCTIONS(ZUMBREL_GL_DEFINE)
#undef ZUMBREL_GL_DEFINE

bool Load(std::string& error) {
// The # operator makes Viewport into "Viewport", joined to "gl" as "glViewport".
#define ZUMBREL_GL_LOAD(type, name)                                                  \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                 \
  if (!name) {                                                                       \
    error = "the OpenGL driver has no gl" #name;                                     \
    return false;                                                                    \
  }
  ZUMBREL_GL_FUNCTIONS(ZUMBREL_GL_LOAD)
#undef ZUMBREL_GL_LOAD
#define ZUMBREL_GL_LOAD_OPTIONAL(type, name) name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));
  ZUMBREL_GL_OPTIONAL_FUNCTIONS(ZUMBREL_GL_LOAD_OPTIONAL)
#undef ZUMBREL_GL_LOAD_OPTIONAL
  return true;
}
}  // namespace gl
