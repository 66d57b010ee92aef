#pragma once
// Cameras: the engine's list of live cameras, virtual cameras and rigs. It answers the scene's main
// camera and runs the camera-rig step of the frame. Reach it as engine.cameras().

#include <vector>

namespace engine {

class Camera;
class CameraRig;
class Engine;
class VirtualCamera;

class Cameras {
 public:
  explicit Cameras(Engine& engine) : engine_(engine) {}
  Cameras(const Cameras&) = delete;
  Cameras& operator=(const Cameras&) = delete;

  // The first active, enabled camera marked main, in the order they were enabled; null when none.
  Camera* main() const;
  // Active, enabled cameras in the order they were enabled.
  const std::vector<Camera*>& live() const { return cameras_; }
  // The virtual camera the rigs follow: highest priority, and of those the one enabled last.
  VirtualCamera* liveVirtualCamera() const;

  // The frame's camera-rig step: every live rig takes the live virtual camera's placement.
  void updateRigs();

 private:
  friend class Camera;
  friend class VirtualCamera;
  friend class CameraRig;
  void add(Camera& camera);
  void remove(Camera& camera);
  void add(VirtualCamera& camera);
  void remove(VirtualCamera& camera);
  void add(CameraRig& rig);
  void remove(CameraRig& rig);

  [[maybe_unused]] Engine& engine_;
  std::vector<Camera*> cameras_;
  std::vector<VirtualCamera*> virtualCameras_;
  std::vector<CameraRig*> rigs_;
};

}  // namespace engine
