/*
 * Keeps an animator's parameters in one list and looks them up by name on each access. Getters and
 * setters pass through typed(), which checks name and type and logs a warning on a mismatch, so
 * each caller has only a null to handle. Bools and triggers share one stored flag and are told
 * apart by their declared type.
 */
#include "engine/animation/animator.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

const char* typeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "integer";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "unknown";
}

}  // namespace

bool Animator::addParameter(std::string name, AnimatorParameterType type) {
  // Refusing duplicates keeps names unique, which find() relies on because it stops at the first
  // match.
  if (find(name)) {
    log::error("Animator already has a parameter named '" + name + "'; give each parameter its own name",
               &sceneObject());
    return false;
  }
  Entry entry;
  entry.parameter = AnimatorParameter{std::move(name), type};
  entries_.push_back(std::move(entry));
  return true;
}

std::vector<AnimatorParameter> Animator::parameters() const {
  std::vector<AnimatorParameter> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.parameter);
  return out;
}

// The pointer leads into the vector, so a later addParameter may invalidate it; use it at once and
// don't store it.
const Animator::Entry* Animator::find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.parameter.name == name) return &e;
  return nullptr;
}

// The operation is the public method's name, put into the warning: getInteger on a float 'speed'
// logs "Animator.getInteger: parameter 'speed' is a float, not a integer".
const Animator::Entry* Animator::typed(std::string_view name, AnimatorParameterType type, const char* operation) const {
  const Entry* entry = find(name);
  if (entry && entry->parameter.type == type) return entry;
  std::string message = std::string("Animator.") + operation + ": ";
  if (!entry)
    message += "no parameter named '" + std::string(name) + "'; declare it with addParameter first";
  else
    message +=
        "parameter '" + std::string(name) + "' is a " + typeName(entry->parameter.type) + ", not a " + typeName(type);
  log::warning(message, &sceneObject());
  return nullptr;
}

Animator::Entry* Animator::typed(std::string_view name, AnimatorParameterType type, const char* operation) {
  // The cast to const selects the other overload; without it this would call itself forever.
  // Casting const away again is valid because this object is not const here.
  return const_cast<Entry*>(static_cast<const Animator&>(*this).typed(name, type, operation));
}

float Animator::getFloat(std::string_view name) const {
  const Entry* e = typed(name, AnimatorParameterType::Float, "getFloat");
  return e ? e->floatValue : 0.0f;
}

void Animator::setFloat(std::string_view name, float value) {
  if (Entry* e = typed(name, AnimatorParameterType::Float, "setFloat")) e->floatValue = value;
}

int Animator::getInteger(std::string_view name) const {
  const Entry* e = typed(name, AnimatorParameterType::Int, "getInteger");
  return e ? e->intValue : 0;
}

void Animator::setInteger(std::string_view name, int value) {
  if (Entry* e = typed(name, AnimatorParameterType::Int, "setInteger")) e->intValue = value;
}

bool Animator::getBool(std::string_view name) const {
  const Entry* e = typed(name, AnimatorParameterType::Bool, "getBool");
  return e && e->boolValue;
}

void Animator::setBool(std::string_view name, bool value) {
  if (Entry* e = typed(name, AnimatorParameterType::Bool, "setBool")) e->boolValue = value;
}

void Animator::setTrigger(std::string_view name) {
  if (Entry* e = typed(name, AnimatorParameterType::Trigger, "setTrigger")) e->boolValue = true;
}

void Animator::resetTrigger(std::string_view name) {
  if (Entry* e = typed(name, AnimatorParameterType::Trigger, "resetTrigger")) e->boolValue = false;
}

// Reading leaves the trigger set; it stays so until resetTrigger.
bool Animator::isTriggerSet(std::string_view name) const {
  const Entry* e = typed(name, AnimatorParameterType::Trigger, "isTriggerSet");
  return e && e->boolValue;
}

}  // namespace engine
