# Precompiled headers: the third-party and standard headers nearly every file includes, parsed once
# per library instead of once per source file. Only system headers are listed, so the project's own
# headers keep saying what they need.
set(PICSTACK_PRECOMPILED_HEADERS
  <algorithm> <filesystem> <functional> <map> <memory> <optional> <string> <string_view> <vector>
  <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# picstack_precompile(target [EXTRA headers...]): the list above (and the extra headers) for one target.
function(picstack_precompile target)
  target_precompile_headers(${target} PRIVATE ${PICSTACK_PRECOMPILED_HEADERS} ${ARGN})
endfunction()
