// Fuzzes the camera reader: the bytes become the camera file of a data folder, read through
// GameModel::GetCameraDataList and GetCameraData. Every placement that comes back must carry the
// three position and three rotation numbers the level builder reads, all finite, a lens that can
// frame a board and a board's size, and the look-up must agree with the list.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/store/key_value_store.h"
#include "fuzz/fuzz_support.h"
#include "game/model/GameModel.h"

namespace {

using tq::vorn::game::CameraData;
using tq::vorn::game::GameModel;

bool finite(const std::vector<float>& numbers) {
  for (float v : numbers)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::openInMemory();
  static GameModel model(*store, fuzz::dataFolder());

  fuzz::writeDataFile("Camera.json", data, size);
  const auto list = model.GetCameraDataList();
  if (!list) {
    if (model.GetCameraData(6, 5)) fuzz::fail("GetCameraData found a placement in a file that gives no list");
    return 0;
  }
  for (const CameraData& entry : list->CameraDatas) {
    if (entry.Position.size() < 3 || entry.Rotation.size() < 3)
      fuzz::fail("a placement with fewer than three position or rotation numbers was read");
    if (!std::isfinite(entry.OSize) || !finite(entry.Position) || !finite(entry.Rotation))
      fuzz::fail("a placement with a number that is not finite was read");
    if (!(entry.OSize > 0.0f && entry.OSize <= GameModel::MaxOrthographicSize))
      fuzz::fail("a placement whose lens cannot frame a board was read");
    if (entry.RowCount < 3 || entry.ColumnCount < 3) fuzz::fail("a placement for a size no board has was read");
  }
  if (!list->CameraDatas.empty()) {
    const CameraData& first = list->CameraDatas.front();
    const auto found = model.GetCameraData(first.RowCount, first.ColumnCount);
    if (!found || found->OSize != first.OSize || found->Position != first.Position)
      fuzz::fail("GetCameraData did not return the first placement of the first entry's size");
  }
  return 0;
}
