#pragma once
// ParticleSystem: a burst (and optionally a stream) of glowing points drawn additively as camera-facing
// quads. Particles live in world space, so moving the emitter does not drag them along. When the
// emission is over and the last particle has faded, the system destroys its object (unless told not to),
// so effect templates clean up after themselves.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"

namespace engine {

struct ParticleSettings {
  int burst = 24;             // particles emitted at once when the system plays
  float rate = 0.0f;          // further particles per second while emitting
  float emitDuration = 0.0f;  // seconds of emission at `rate` after the burst
  float lifetime = 0.8f;      // seconds, varied by up to lifetimeJitter either way
  float lifetimeJitter = 0.25f;
  float speedMin = 1.2f;
  float speedMax = 2.6f;
  glm::vec3 direction{0.0f, 1.0f, 0.0f};  // the centre of the emission cone, world space
  float spreadDegrees = 55.0f;            // half-angle of the cone
  float emitRadius = 0.3f;                // particles start within this square half-size around the object
  glm::vec3 gravity{0.0f, -3.5f, 0.0f};
  float drag = 1.5f;  // fraction of speed lost per second
  float startSize = 0.16f;
  float endSize = 0.02f;
  Color startColor{1.0f, 0.95f, 0.6f, 1.0f};
  Color endColor{1.0f, 0.4f, 0.8f, 0.0f};
  bool destroyWhenDone = true;
  std::uint64_t seed = 1;  // the same seed plays the same particles
};

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleSystem : public Renderer {
 public:
  ParticleSettings settings;

  // Starts again from the burst (the system plays by itself when it starts).
  void play();
  bool emitting() const { return emitting_; }
  bool alive() const { return emitting_ || !particles_.empty(); }
  // It has played and has nothing left to show (before its start it has not played yet).
  bool finished() const { return played_ && !alive(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's size and colour at its age, from the start values to the end values.
  float sizeOf(const Particle& p) const;
  Color colorOf(const Particle& p) const;

  // Advances the particles by seconds of game time (the per-frame step calls it).
  void simulate(float seconds);

  void collect(DrawCollector& out) const override;

 protected:
  const char* defaultShader() const override { return shaders::kParticle; }
  void onStart() override;
  void onUpdate() override;

 private:
  void emit(int count);

  std::vector<Particle> particles_;
  SeededRandom random_{1};
  float emitTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  bool emitting_ = false;
  bool played_ = false;
};

}  // namespace engine
