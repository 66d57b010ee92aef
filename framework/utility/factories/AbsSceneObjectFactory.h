#pragma once
// AbsSceneObjectFactory: a factory component that makes scene objects from object templates and
// hands each new product its argument record. Two forms:
//
//   AbsSceneObjectFactory<T, TArg>         one template, _template
//   AbsSceneObjectFactory<T, TArg, TEnum>  several templates, _templates, chosen by TemplateType
//
// A product comes back inactive, at the world origin with a local scale of 1, already given its
// argument through ReInitialize; activating it is the caller's business. Nothing is kept or pooled.
// A missing template, or a template whose object lacks the requested product type, is logged as an
// error and gives null (the half-made copy is destroyed).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/object_template.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "framework/utility/factories/IFactoryItem.h"
#include "framework/utility/factories/IFactoryItemArg.h"

namespace tq::vorn::framework::utility::factories {

// One template of a keyed factory and the TemplateType its products answer. Engine templates are
// code that cannot be asked anything before they are built, so the entry states it.
template <class TEnum>
struct FactoryTemplate {
  TEnum TemplateType;
  engine::ObjectTemplate Template;
};

namespace internal {

template <class TItem, class TArg>
TItem* MakeItem(const engine::Component& factory, const engine::ObjectTemplate& objectTemplate, const TArg& arg,
                engine::Transform* parentContainer) {
  engine::SceneObject& owner = factory.sceneObject();
  PICSTACK_FAIL_IF_V(!objectTemplate.valid(), nullptr, &owner,
                     "AbsSceneObjectFactory.GetItem: the factory has no template; set it in the scene");
  engine::SceneObject& copy =
      owner.scene().instantiate(objectTemplate, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parentContainer);
  copy.transform().setLocalScale(glm::vec3(1.0f));
  copy.setActive(false);
  TItem* item = copy.getComponent<TItem>();
  if (!item) {
    engine::log::error("AbsSceneObjectFactory.GetItem: the template '" + objectTemplate.name() +
                           "' has no component of the requested product type; add it to the template",
                       &owner);
    copy.destroy();
    return nullptr;
  }
  item->ReInitialize(arg);
  return item;
}

}  // namespace internal

template <class T, class TArg, class TEnum = void>
class AbsSceneObjectFactory;

// The single-template form.
template <class T, class TArg>
class AbsSceneObjectFactory<T, TArg, void> : public engine::Component {
  static_assert(std::is_base_of_v<engine::Component, T>, "AbsSceneObjectFactory: T must be a component type");
  static_assert(std::is_base_of_v<IFactoryItem<TArg>, T>, "AbsSceneObjectFactory: T must implement IFactoryItem<TArg>");
  static_assert(std::is_base_of_v<IFactoryItemArg, TArg>, "AbsSceneObjectFactory: TArg must implement IFactoryItemArg");

 public:
  // Set by the scene: the template whose object every GetItem instantiates.
  engine::ObjectTemplate _template;

  // A new product of type TItem (any IFactoryItem<TArg> on the template's object), at the root.
  template <class TItem>
  TItem* GetItem(const TArg& arg) {
    return Make<TItem>(arg, nullptr);
  }
  // As above, as a child of parentContainer (its position is still the world origin).
  template <class TItem>
  TItem* GetItem(const TArg& arg, engine::Transform& parentContainer) {
    return Make<TItem>(arg, &parentContainer);
  }

 protected:
  AbsSceneObjectFactory() = default;

 private:
  template <class TItem>
  TItem* Make(const TArg& arg, engine::Transform* parentContainer) {
    static_assert(std::is_base_of_v<IFactoryItem<TArg>, TItem>,
                  "GetItem<TItem>: TItem must implement IFactoryItem<TArg>");
    return internal::MakeItem<TItem>(*this, _template, arg, parentContainer);
  }
};

// The keyed form: the template is chosen by the TemplateType of its products.
template <class T, class TArg, class TEnum>
class AbsSceneObjectFactory : public engine::Component {
  static_assert(std::is_base_of_v<engine::Component, T>, "AbsSceneObjectFactory: T must be a component type");
  static_assert(std::is_base_of_v<IFactoryItem<TArg, TEnum>, T>,
                "AbsSceneObjectFactory: T must implement IFactoryItem<TArg, TEnum>");
  static_assert(std::is_base_of_v<IFactoryItemArg, TArg>, "AbsSceneObjectFactory: TArg must implement IFactoryItemArg");
  static_assert(std::is_enum_v<TEnum>, "AbsSceneObjectFactory: TEnum must be an enumeration");

 public:
  // Set by the scene; the first entry of a type wins.
  std::vector<FactoryTemplate<TEnum>> _templates;

  template <class TTemplate>
  TTemplate* GetItem(TEnum templateType, const TArg& arg, engine::Transform& parentContainer) {
    return Make<TTemplate>(templateType, arg, &parentContainer);
  }
  template <class TTemplate>
  TTemplate* GetItem(TEnum templateType, const TArg& arg) {
    return Make<TTemplate>(templateType, arg, nullptr);
  }

 protected:
  AbsSceneObjectFactory() = default;

 private:
  const engine::ObjectTemplate* GetTemplate(TEnum templateType) const {
    for (const FactoryTemplate<TEnum>& entry : _templates)
      if (entry.TemplateType == templateType) return &entry.Template;
    return nullptr;
  }

  template <class TTemplate>
  TTemplate* Make(TEnum templateType, const TArg& arg, engine::Transform* parentContainer) {
    static_assert(
        std::is_base_of_v<engine::Component, TTemplate> && std::is_base_of_v<IFactoryItem<TArg, TEnum>, TTemplate>,
        "GetItem<TTemplate>: TTemplate must be a component implementing IFactoryItem<TArg, TEnum>");
    const engine::ObjectTemplate* chosen = GetTemplate(templateType);
    if (!chosen) {
      engine::log::error("AbsSceneObjectFactory.GetItem: no template of type " +
                             std::to_string(static_cast<long long>(templateType)) + "; add one to _templates",
                         &sceneObject());
      return nullptr;
    }
    return internal::MakeItem<TTemplate>(*this, *chosen, arg, parentContainer);
  }
};

}  // namespace tq::vorn::framework::utility::factories
