#pragma once
// The base of everything that lives in a scene (scene objects and components): an instance id and a
// life token that existence-checked references watch.

#include <cstdint>
#include <memory>

#include "engine/core/life_token.h"

namespace engine {

using InstanceId = std::int64_t;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  InstanceId instanceId() const { return instanceId_; }
  // False once the object has been destroyed (at the end of the frame Destroy was called in).
  bool exists() const { return static_cast<bool>(life_); }
  // What references hold: it expires when the object is gone.
  std::weak_ptr<LifeToken> lifeToken() const { return life_; }

 protected:
  // Called by the scene when the object is really gone.
  void endLife() { life_.reset(); }

 private:
  InstanceId instanceId_;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
