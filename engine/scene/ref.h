#pragma once
// Ref<T>: a non-owning, existence-checked reference to a scene object, a component, or an interface
// one of them implements. It never dangles: once its target is destroyed it reads as absent.

#include <memory>
#include <type_traits>

#include "engine/scene/object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): a null reference reads naturally
  // From an object or component (anything derived from Object).
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>>>
  Ref(U* target)  // NOLINT(google-explicit-constructor)
      : target_(target), life_(target ? target->lifeToken() : std::weak_ptr<LifeToken>()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>>>
  Ref(U& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)
  // From an interface pointer whose life is tied to the given object (a component implementing it).
  Ref(T* target, const Object& owner) : target_(target), life_(owner.lifeToken()) {}
  // Conversion between compatible references (derived to base).
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : target_(other.target_), life_(other.life_) {}  // NOLINT

  // The target, or null when it was never set or has been destroyed.
  T* get() const { return life_.expired() ? nullptr : target_; }
  bool exists() const { return get() != nullptr; }
  explicit operator bool() const { return exists(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  // Identity, even after the target is gone (lists compare members by identity).
  const void* address() const { return target_; }
  bool sameTarget(const T* other) const { return target_ == other; }
  void reset() { *this = Ref(); }

  template <class U>
  friend class Ref;

 private:
  T* target_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
  return a.address() == b.address();
}

}  // namespace engine
