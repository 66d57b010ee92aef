#pragma once
// ObjectTemplate: code that builds an object tree (children, components, their wiring) under a root.
// Instantiating a template makes a fresh copy every time; nothing is pooled or shared between copies.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class SceneObject;

class ObjectTemplate {
 public:
  using Builder = std::function<void(SceneObject& root)>;

  ObjectTemplate() = default;
  ObjectTemplate(std::string name, Builder build)
      : name_(std::move(name)), build_(std::make_shared<const Builder>(std::move(build))) {}

  // A template that was never set builds nothing; instantiating it is an error the scene reports.
  bool valid() const { return build_ != nullptr; }
  const std::string& name() const { return name_; }
  void build(SceneObject& root) const {
    if (build_) (*build_)(root);
  }

 private:
  std::string name_;
  std::shared_ptr<const Builder> build_;
};

}  // namespace engine
