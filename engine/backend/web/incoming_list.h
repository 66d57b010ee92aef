#pragma once
// The page's list of the data files it has yet to fetch (page/delivery.js), as JSON: an array of
// [path in the data folder, bytes, width, height] with the sizes of a picture in pixels (0 for other
// files). Platform-free, so that its reading is tested natively.

#include <string>
#include <string_view>

#include "engine/core/incoming_files.h"

namespace engine {

// Expects every file of the list in `incoming`; what is wrong with the list, or empty. An entry that
// is not as described is skipped (and named in the answer); the others are still expected.
std::string expectIncomingFiles(IncomingFiles& incoming, std::string_view json);

}  // namespace engine
