#pragma once
// LifeToken: shared between something that can be destroyed and every reference to it. Destroying it
// drops the token, after which every reference (a weak_ptr to the token) reads as absent.

namespace engine {

struct LifeToken {};

}  // namespace engine
