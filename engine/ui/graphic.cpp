/*
 * Finds a graphic's RectTransform and Canvas by a fresh component lookup on each call; the base
 * populate() adds no quads.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return sceneObject().getComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return sceneObject().getComponentInParent<Canvas>(); }

void Graphic::populate(UiDrawList&, const glm::mat4&) const {}

}  // namespace engine
