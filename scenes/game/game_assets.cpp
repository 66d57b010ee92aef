#include "scenes/game/game_assets.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/app_data.h"
#include "engine/render/texture.h"

namespace scenes {
namespace {

std::string numbered(const char* stem, int number) {
  char name[64];
  std::snprintf(name, sizeof name, "%s_%02d.jpg", stem, number);
  return name;
}

std::shared_ptr<engine::Sprite> loadSprite(const engine::AppData& appData, const std::string& relativePath) {
  return engine::Sprite::fromTexture(engine::Texture::load(appData.dataPath() / relativePath));
}

// The level pictures are big and a level shows one of them: only their size is read now, their pixels
// when the renderer first draws them; one still on its way (the browser's) has the size its build
// lists. A picture that cannot be loaded (its error is logged) leaves a sprite without pixels that
// names its file, so the level that needs it can say which file it lacks.
std::shared_ptr<engine::Sprite> loadPicture(const engine::AppData& appData, const std::string& relativePath) {
  const std::filesystem::path path = appData.dataPath() / relativePath;
  const engine::IncomingFiles::File* coming = appData.coming(relativePath);
  std::shared_ptr<engine::Texture> texture = coming ? engine::Texture::expected(path, coming->width, coming->height)
                                                    : engine::Texture::loadDeferred(path);
  if (!texture) return std::make_shared<engine::Sprite>(nullptr, engine::PixelRect{}, relativePath);
  return engine::Sprite::fromTexture(std::move(texture));
}

}  // namespace

GameAssets GameAssets::load(const engine::AppData& appData) {
  GameAssets assets;
  assets.pictures.reserve(kPictureCount);
  assets.fillers.reserve(kPictureCount);
  for (int i = 0; i < kPictureCount; ++i) {
    assets.pictures.push_back(loadPicture(appData, "Pictures/" + numbered("Level", i)));
    assets.fillers.push_back(loadPicture(appData, "Pictures/" + numbered("Filler", i)));
  }
  assets.handUp = loadSprite(appData, "Sprites/Hand_Up.png");
  assets.handDown = loadSprite(appData, "Sprites/Hand_Down.png");
  assets.pop1 = engine::AudioClip::load(appData, "Sounds/Pop1.mp3");
  assets.pop2 = engine::AudioClip::load(appData, "Sounds/Pop2.mp3");
  assets.pickUp = engine::AudioClip::load(appData, "Sounds/PickUp.mp3");
  assets.land = engine::AudioClip::load(appData, "Sounds/Land.mp3");
  assets.refuse = engine::AudioClip::load(appData, "Sounds/Refuse.mp3");
  assets.click = engine::AudioClip::load(appData, "Sounds/Click.mp3");

  assets.lit = std::make_shared<engine::Material>(engine::shaders::kLit);
  assets.ghost = std::make_shared<engine::Material>(engine::shaders::kGhost);
  assets.spawn = std::make_shared<engine::Material>(engine::shaders::kSlot);
  // A cool grey-blue well that sits quietly on light and dark backgrounds alike.
  assets.spawn->setMainColor(engine::Color{0.56f, 0.61f, 0.74f, 1.0f});
  assets.neon = std::make_shared<engine::Material>(engine::shaders::kNeon);
  assets.neon->setMainColor(engine::Color{1.0f, 0.85f, 0.45f, 1.0f});
  // A cell's highlight sets its own colour on its renderers' instances; the alphas here are the
  // edge's and the fill's shares of its strength (a colour with alpha under 1 draws blended).
  assets.glow = std::make_shared<engine::Material>(engine::shaders::kNeon);
  assets.glowFill = std::make_shared<engine::Material>(engine::shaders::kUnlit);
  assets.glowFill->setMainColor(engine::Color{1.0f, 1.0f, 1.0f, 0.4f});
  assets.glowOutline = std::make_shared<engine::Material>(engine::shaders::kUnlit);
  if (const std::shared_ptr<engine::Sprite> frame = loadSprite(appData, "Sprites/Cell_Frame.png"))
    assets.glowOutline->setMainTexture(frame->texture());
  assets.sprite = std::make_shared<engine::Material>(engine::shaders::kSprite);
  return assets;
}

}  // namespace scenes
