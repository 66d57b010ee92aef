/*
 * Keeps plain pointers to the enabled cameras, virtual cameras and rigs, which add and remove
 * themselves as they are enabled and disabled. The order of each list is the order of joining, and
 * both lookups depend on it.
 */
#include "engine/camera/cameras.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/camera/camera_rig.h"
#include "engine/camera/virtual_camera.h"

namespace engine {
namespace {

template <class T>
void addOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void removeFrom(std::vector<T*>& list, T& item) {
  // Keeps the order of the remaining entries; an item that isn't listed changes nothing.
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

Camera* Cameras::main() const {
  for (Camera* camera : cameras_)
    if (camera->isMain()) return camera;
  return nullptr;
}

VirtualCamera* Cameras::liveVirtualCamera() const {
  VirtualCamera* best = nullptr;
  // The >= lets a later entry win a tie: priorities 10, 20, 20 give the third. With an empty list
  // the result stays null.
  for (VirtualCamera* camera : virtualCameras_)
    if (!best || camera->priority >= best->priority) best = camera;
  return best;
}

void Cameras::updateRigs() {
  // A rig's follow runs no game code, so the list cannot change under this loop.
  for (CameraRig* rig : rigs_) rig->follow();
}

void Cameras::add(Camera& camera) { addOnce(cameras_, camera); }
void Cameras::remove(Camera& camera) { removeFrom(cameras_, camera); }
void Cameras::add(VirtualCamera& camera) { addOnce(virtualCameras_, camera); }
void Cameras::remove(VirtualCamera& camera) { removeFrom(virtualCameras_, camera); }
void Cameras::add(CameraRig& rig) { addOnce(rigs_, rig); }
void Cameras::remove(CameraRig& rig) { removeFrom(rigs_, rig); }

}  // namespace engine
