#include "engine/backend/web/web_incoming.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/backend/web/incoming_list.h"
#include "engine/backend/web/js_imports.h"
#include "engine/core/incoming_files.h"
#include "engine/core/log.h"

namespace {

// The page calls back with no context of its own.
engine::IncomingFiles* connected = nullptr;

}  // namespace

// The page put the file into the module's file system.
extern "C" EMSCRIPTEN_KEEPALIVE void picstack_data_arrived(const char* path) {
  if (connected && path) connected->arrived(path);
}

// The page gave up on the file (the server does not have it).
extern "C" EMSCRIPTEN_KEEPALIVE void picstack_data_failed(const char* path, const char* why) {
  if (connected && path) connected->failed(path, why ? why : "no reason given");
}

namespace engine {

void connectPageFetcher(IncomingFiles& incoming) {
  char* list = picstack_data_coming();
  const std::string problem = expectIncomingFiles(incoming, list ? list : "[]");
  std::free(list);
  if (!problem.empty()) log::error("the page's list of data files to come: " + problem);
  incoming.setHurry([](const std::string& path) { picstack_data_hurry(path.c_str()); });
  connected = &incoming;
}

}  // namespace engine
