#pragma once
// Animator: a component holding named animation parameters (float, integer, bool and trigger) that
// game code sets and animation logic reads. A trigger is a bool that stays set until it is reset.
//
// Parameters are declared once, in order; reading or writing one that was never declared, or with
// the wrong type, logs a warning naming it and does nothing (reads give 0 / false).

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type;
};

class Animator : public Component {
 public:
  // Declares a parameter at the end of the list, with the value 0 / false. A name already in use is
  // refused with an error; returns whether it was added.
  bool addParameter(std::string name, AnimatorParameterType type);
  // In declaration order.
  std::vector<AnimatorParameter> parameters() const;
  int parameterCount() const { return static_cast<int>(entries_.size()); }
  bool hasParameter(std::string_view name) const { return find(name) != nullptr; }

  float getFloat(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  int getInteger(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  bool getBool(std::string_view name) const;
  void setBool(std::string_view name, bool value);

  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const;

 private:
  struct Entry {
    AnimatorParameter parameter;
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;  // bools and triggers
  };
  const Entry* find(std::string_view name) const;
  // The entry of that name and type, or null after a warning.
  const Entry* typed(std::string_view name, AnimatorParameterType type, const char* operation) const;
  Entry* typed(std::string_view name, AnimatorParameterType type, const char* operation);

  std::vector<Entry> entries_;
};

}  // namespace engine
