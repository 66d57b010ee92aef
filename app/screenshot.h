#pragma once
// Screenshots: the pixels a backend read back, written to a PNG file.

#include <filesystem>

namespace engine {
class Backend;
class Engine;
class Texture;
}  // namespace engine

namespace app {

// Writes an RGBA image (rows from the top) to a PNG file; false, with an error logged, when it cannot.
bool writePng(const engine::Texture& image, const std::filesystem::path& file);

// Runs the engine up to and including frame `frame`, reads that frame back from the backend and
// writes it to `file`. False, with an error logged, when the backend gave no pixels or the file
// cannot be written.
bool takeScreenshot(engine::Engine& engine, engine::Backend& backend, long long frame, const std::filesystem::path& file);

}  // namespace app
