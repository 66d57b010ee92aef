/*
 * Fills the Api table by running the header's two function lists through loading macros, so an
 * entry added to a list is loaded without a change here.
 */
#include "engine/backend/gl/gl_api.h"

namespace engine::gl {

bool Api::load(bool esContext, Lookup lookup, std::string& missing) {
  es = esContext;
#define PICSTACK_GL_LOAD(type, member, name)                                     \
  member = reinterpret_cast<type>(lookup(#name));                                 \
  if (!member) {                                                                 \
    missing = #name;                                                             \
    return false;                                                                \
  }
  // The macro's return leaves load() itself: at the first miss the later entries are not looked
  // up.
  PICSTACK_GL_FUNCTIONS(PICSTACK_GL_LOAD)
#undef PICSTACK_GL_LOAD
#define PICSTACK_GL_LOAD_OPTIONAL(type, member, name) member = reinterpret_cast<type>(lookup(#name));
  PICSTACK_GL_OPTIONAL_FUNCTIONS(PICSTACK_GL_LOAD_OPTIONAL)
#undef PICSTACK_GL_LOAD_OPTIONAL
  return true;
}

}  // namespace engine::gl
