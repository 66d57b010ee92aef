#include "engine/input/touch_input.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/input/input.h"

namespace engine {

// Known from creation to destruction, not from enable to disable: a disabled switch must count.
void TouchInput::onCreate() { engine().input().switches_.push_back(this); }

void TouchInput::onDestroy() { std::erase(engine().input().switches_, this); }

}  // namespace engine
