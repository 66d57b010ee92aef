/*
 * Places an object on a path: each setter and the start end in apply(), which asks the path for
 * the point at the stored position. Points that move later take effect only at the next such call.
 */
#include "engine/spline/spline_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/spline/spline_path.h"

namespace engine {

void SplineFollower::setPath(Ref<SplinePath> path) {
  path_ = path;
  // A new path earns a new error if it is missing too.
  reportedMissingPath_ = false;
  apply();
}

void SplineFollower::setPosition(float position) {
  position_ = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, 1.0f);
  apply();
}

void SplineFollower::onStart() { apply(); }

void SplineFollower::apply() {
  SplinePath* path = path_.get();
  if (!path) {
    if (!reportedMissingPath_)
      log::error("SplineFollower on '" + sceneObject().name() + "' has no path; give it one with setPath",
                 &sceneObject());
    reportedMissingPath_ = true;
    return;
  }
  transform().setPosition(path->pointAt(position_));
}

}  // namespace engine
