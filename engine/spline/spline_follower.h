#pragma once
// SplineFollower: keeps its object on a SplinePath at a position from 0 (the first point) to 1 (the
// last), by arc length. Setting the position moves the transform at once, so a tween of it moves
// the object smoothly.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class SplinePath;

class SplineFollower : public Component {
 public:
  Ref<SplinePath> path() const { return path_; }
  void setPath(Ref<SplinePath> path);

  float position() const { return position_; }
  // Clamps to 0..1 and moves the object there; without a path it only keeps the value (an error
  // is logged once).
  void setPosition(float position);

 protected:
  void onStart() override;

 private:
  void apply();

  Ref<SplinePath> path_;
  float position_ = 0.0f;
  bool reportedMissingPath_ = false;
};

}  // namespace engine
