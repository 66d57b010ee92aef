/*
 * Simulates short-lived points on the CPU and hands them to the collector as additive billboards.
 * play() resets the state and emits the burst; each onUpdate() runs simulate(), which adds the
 * particles now due, moves and ages them all and removes the expired ones. collect() reads that
 * list without changing it. Emission draws its random values from one generator that play()
 * reseeds, so the order of the draws in emit() decides what a given seed looks like.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/engine.h"
#include "engine/render/draw_collector.h"
#include "engine/render/meshes.h"
#include "engine/render/render_frame.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

Color lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A direction within `spread` radians of `axis`, uniform over the cap.
glm::vec3 coneDirection(glm::vec3 axis, float spread, SeededRandom& random) {
  axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
  // Equal steps of the cosine cover equal areas of a sphere, hence a uniform cosine and not a
  // uniform angle: a spread of 60 degrees draws it between 1 and 0.5.
  const float cosTheta = 1.0f - random.value01() * (1.0f - std::cos(spread));
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random.value01() * glm::two_pi<float>();
  // For an axis close to vertical, such as the default direction, the cross product with y would
  // be almost zero and could not be normalised, so x stands in.
  const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
  const glm::vec3 v = glm::cross(axis, u);
  return axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
}

}  // namespace

float ParticleSystem::sizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return settings.startSize + (settings.endSize - settings.startSize) * t;
}

Color ParticleSystem::colorOf(const Particle& p) const {
  return lerp(settings.startColor, settings.endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

void ParticleSystem::play() {
  particles_.clear();
  random_ = SeededRandom(settings.seed);
  emitTime_ = 0.0f;
  emitCarry_ = 0.0f;
  emitting_ = true;
  played_ = true;
  emit(std::max(settings.burst, 0));
  // Without a stream the emission ends here, so alive() then depends on the burst's particles
  // alone.
  if (settings.rate <= 0.0f || settings.emitDuration <= 0.0f) emitting_ = false;
}

void ParticleSystem::onStart() {
  if (!played_) play();
}

void ParticleSystem::onUpdate() {
  simulate(engine().time().deltaTime());
  if (!alive() && settings.destroyWhenDone && !sceneObject().destroyPending()) sceneObject().destroy();
}

void ParticleSystem::emit(int count) {
  const glm::vec3 origin = transform().position();
  const float spread = glm::radians(std::clamp(settings.spreadDegrees, 0.0f, 180.0f));
  for (int i = 0; i < count; ++i) {
    Particle p;
    const float r = settings.emitRadius;
    p.position = origin + glm::vec3(random_.range(-r, r), 0.0f, random_.range(-r, r));
    p.velocity = coneDirection(settings.direction, spread, random_) *
                 random_.range(std::min(settings.speedMin, settings.speedMax), std::max(settings.speedMin, settings.speedMax));
    const float jitter = std::abs(settings.lifetimeJitter);
    // The floor keeps the lifetime above zero, as sizeOf() and colorOf() divide by it.
    p.lifetime = std::max(0.05f, settings.lifetime + random_.range(-jitter, jitter));
    particles_.push_back(p);
  }
}

void ParticleSystem::simulate(float seconds) {
  if (seconds <= 0.0f) return;
  if (emitting_) {
    emitTime_ += seconds;
    emitCarry_ += settings.rate * seconds;
    // Whole particles are emitted and the fraction waits: at rate 10 and steps of 0.016 s the
    // carry grows by 0.16, passes 1 on the seventh step (1.12) and keeps 0.12.
    const int due = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(due);
    emit(due);
    if (emitTime_ >= settings.emitDuration) emitting_ = false;
  }
  // With drag 1.5 a step of 0.1 s keeps 0.85 of the velocity; the clamp stops a step longer than
  // two thirds of a second from reversing it.
  const float keep = std::max(0.0f, 1.0f - settings.drag * seconds);
  for (Particle& p : particles_) {
    p.velocity = (p.velocity + settings.gravity * seconds) * keep;
    p.position += p.velocity * seconds;
    p.age += seconds;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
}

void ParticleSystem::collect(DrawCollector& out) const {
  const Material* material = drawnMaterial();
  const std::shared_ptr<Texture> texture = material && material->mainTexture() ? material->mainTexture() : softDotTexture();
  const Color tint = material ? material->mainColor() : Color::white();
  for (const Particle& p : particles_) {
    InstanceData instance;
    instance.model = out.billboard(p.position, glm::vec2(sizeOf(p)));
    instance.color = toVec4(multiply(colorOf(p), tint));
    instance.map = {0.0f, 1.0f, 1.0f, 0.0f};
    out.add(meshes::quad(), ShaderKind::Particle, BlendMode::Additive, sortingOrder, texture, instance);
  }
}

}  // namespace engine
