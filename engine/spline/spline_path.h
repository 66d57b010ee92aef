#pragma once
// SplinePath: a smooth path through points laid out in the scene. The points are the world positions
// of the object's children in sibling order, unless a list of world points is set. The curve is a
// centripetal Catmull-Rom spline: it passes through every point, and unlike the uniform kind it never
// loops or cusps between points that are unevenly spaced. Positions along it run 0 to 1 by arc length.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class SplinePath : public Component {
 public:
  // Lays the path through these world points instead of the children; an empty list goes back to them.
  void setPoints(std::vector<glm::vec3> worldPoints);
  // The points the path runs through now.
  std::vector<glm::vec3> points() const;

  // The world point at a share of the path's length (clamped to 0..1). With no points: the path
  // object's own position; with one: that point.
  glm::vec3 pointAt(float position) const;
  float length() const;

 private:
  // Arc-length table of the curve through cachedPoints_, rebuilt when the points change.
  void refresh() const;
  glm::vec3 curvePoint(std::size_t span, float u) const;

  std::vector<glm::vec3> explicitPoints_;
  mutable std::vector<glm::vec3> cachedPoints_;
  mutable std::vector<glm::vec3> samples_;
  mutable std::vector<float> cumulative_;
  mutable bool cacheValid_ = false;
};

}  // namespace engine
