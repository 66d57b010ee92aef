/*
 * Brings the engine to the frame before the wanted one, asks the backend for a capture, runs one
 * more frame and writes the pixels read back as a PNG.
 */
#include "app/screenshot.h"

#include <algorithm>

#include <fmt/format.h>
#include <stb_image_write.h>

#include "engine/backend/backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/texture.h"

namespace app {

bool writePng(const engine::Texture& image, const std::filesystem::path& file) {
  // Four bytes per pixel, with rows packed without padding, hence a stride of width * 4.
  const int ok = stbi_write_png(file.c_str(), image.width(), image.height(), 4, image.pixels().data(), image.width() * 4);
  if (!ok)
    engine::log::error(fmt::format("cannot write the screenshot '{}' (does its folder exist and can it be written?)",
                                   file.string()));
  return ok != 0;
}

bool takeScreenshot(engine::Engine& engine, engine::Backend& backend, long long frame, const std::filesystem::path& file) {
  frame = std::max(frame, 1LL);
  // Counts frames already run: for frame 5 on a fresh engine this runs 4, leaving the fifth for
  // runFrame below.
  engine.run(frame - engine.time().frameCount() - 1);
  // The request comes before the frame it is meant for.
  backend.requestCapture();
  engine.runFrame();
  const std::shared_ptr<engine::Texture> image = backend.capture();
  if (!image) {
    engine::log::error(fmt::format("cannot take the screenshot '{}': the backend drew no frame to read back", file.string()));
    return false;
  }
  if (!writePng(*image, file)) return false;
  engine::log::info(fmt::format("wrote frame {} to '{}'", engine.time().frameCount(), file.string()));
  return true;
}

}  // namespace app
