// The GL renderer's objects on a counting stand-in for GL (no GPU, no context): every program,
// shader, buffer, vertex array, texture, framebuffer and renderbuffer it makes, on any path it draws
// (multisampled, kept for a read-back, over the still layer, the layer drawn again where it changed),
// is deleted by the time it is destroyed; and what the scene let go of goes before that.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>

#include "engine/backend/gl/gl_api.h"
#include "engine/backend/gl/gl_renderer.h"
#include "engine/core/log.h"
#include "engine/render/meshes.h"
#include "engine/render/render_frame.h"

namespace {

using engine::gl::Api;
using engine::gl::GlRenderer;

// The names GL has handed out and not taken back, by kind.
struct LiveObjects {
  std::map<std::string, std::set<GLuint>> live;
  std::map<std::string, int> made;
  GLuint next = 1;
  std::string problem;
  std::map<GLuint, GLenum> shaderTypes;
  bool fragmentShadersFail = false;

  void make(const std::string& kind, GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) {
      names[i] = next++;
      live[kind].insert(names[i]);
      ++made[kind];
    }
  }
  GLuint make(const std::string& kind) {
    GLuint name = 0;
    make(kind, 1, &name);
    return name;
  }
  void drop(const std::string& kind, GLsizei n, const GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) {
      if (names[i] == 0) continue;  // GL ignores the name 0
      if (live[kind].erase(names[i]) == 0) problem += kind + " " + std::to_string(names[i]) + " deleted but not live; ";
    }
  }
  std::size_t count(const std::string& kind) const {
    const auto it = live.find(kind);
    return it == live.end() ? 0 : it->second.size();
  }
};

LiveObjects* objects = nullptr;

// Every function GL has answers nothing and does nothing, unless set below.
template <class F>
struct Nothing;
template <class R, class... A>
struct Nothing<R (*)(A...)> {
  static R call(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

Api countingApi() {
  Api api;
#define PICSTACK_FAKE(type, member, name) api.member = &Nothing<type>::call;
  PICSTACK_GL_FUNCTIONS(PICSTACK_FAKE)
  PICSTACK_GL_OPTIONAL_FUNCTIONS(PICSTACK_FAKE)
#undef PICSTACK_FAKE
  api.genTextures = [](GLsizei n, GLuint* names) { objects->make("texture", n, names); };
  api.deleteTextures = [](GLsizei n, const GLuint* names) { objects->drop("texture", n, names); };
  api.genBuffers = [](GLsizei n, GLuint* names) { objects->make("buffer", n, names); };
  api.deleteBuffers = [](GLsizei n, const GLuint* names) { objects->drop("buffer", n, names); };
  api.genVertexArrays = [](GLsizei n, GLuint* names) { objects->make("vertex array", n, names); };
  api.deleteVertexArrays = [](GLsizei n, const GLuint* names) { objects->drop("vertex array", n, names); };
  api.genFramebuffers = [](GLsizei n, GLuint* names) { objects->make("framebuffer", n, names); };
  api.deleteFramebuffers = [](GLsizei n, const GLuint* names) { objects->drop("framebuffer", n, names); };
  api.genRenderbuffers = [](GLsizei n, GLuint* names) { objects->make("renderbuffer", n, names); };
  api.deleteRenderbuffers = [](GLsizei n, const GLuint* names) { objects->drop("renderbuffer", n, names); };
  api.createProgram = [] { return objects->make("program"); };
  api.deleteProgram = [](GLuint name) { objects->drop("program", 1, &name); };
  api.createShader = [](GLenum type) {
    const GLuint name = objects->make("shader");
    objects->shaderTypes[name] = type;
    return name;
  };
  api.deleteShader = [](GLuint name) { objects->drop("shader", 1, &name); };
  api.getShaderiv = [](GLuint shader, GLenum, GLint* value) {
    *value = objects->fragmentShadersFail && objects->shaderTypes[shader] == GL_FRAGMENT_SHADER ? GL_FALSE : GL_TRUE;
  };
  api.getProgramiv = [](GLuint, GLenum, GLint* value) { *value = GL_TRUE; };
  api.checkFramebufferStatus = [](GLenum) -> GLenum { return GL_FRAMEBUFFER_COMPLETE; };
  api.getString = [](GLenum) -> const GLubyte* { return reinterpret_cast<const GLubyte*>("a counting stand-in"); };
  api.getFramebufferAttachmentParameteriv = [](GLenum, GLenum, GLenum, GLint* value) { *value = 8; };
  api.getIntegerv = [](GLenum what, GLint* value) {
    if (what == GL_MAX_SAMPLES) *value = 4;
    else if (what == GL_VIEWPORT) value[0] = value[1] = 0, value[2] = value[3] = 64;
    else *value = 0;
  };
  return api;
}

struct Counting : ::testing::Test {
  Counting() : log(true) { objects = &live; }
  ~Counting() override { objects = nullptr; }

  // A frame of a board: a textured cube and a ring, their shadows, and a UI quad; with a still layer
  // (the cube in it) when `layer` is set, made from `from` when that is set.
  static engine::RenderFrame board(const std::shared_ptr<engine::Texture>& picture, std::uint64_t layer = 0,
                                   std::uint64_t from = 0) {
    engine::RenderFrame frame;
    frame.screenSize = {64, 64};
    frame.hasCamera = true;
    engine::DrawBatch cubes;
    cubes.mesh = engine::meshes::cube();
    cubes.textures = {picture};
    cubes.instances.resize(2);
    cubes.stillInstances = layer ? 1 : 0;
    frame.batches.push_back(cubes);
    engine::DrawBatch rings;
    rings.mesh = engine::meshes::ringForm();
    rings.textures = {picture};
    rings.instances.resize(1);
    frame.batches.push_back(rings);
    frame.shadows.resize(2);
    frame.stillShadows = layer ? 1 : 0;
    frame.stillScene = layer;
    frame.stillFrom = from;
    if (from) frame.stillChanged = {{{0, 0}, {16, 16}}};
    frame.movingArea = {{8, 8}, {40, 40}};
    engine::UiQuad quad;
    quad.corners = {{{{0, 0}, {0, 0}}, {{64, 0}, {1, 0}}, {{64, 16}, {1, 1}}, {{0, 16}, {0, 1}}}};
    frame.ui.add(nullptr, picture, quad);
    frame.uiGroups = engine::groupUiQuads(frame.ui);
    return frame;
  }

  void expectNoneLive() {
    for (const auto& [kind, names] : live.live) EXPECT_TRUE(names.empty()) << names.size() << " " << kind << " left";
    EXPECT_EQ(live.problem, "");
  }

  engine::CaptureSink log;
  LiveObjects live;
  Api api = countingApi();
};

TEST_F(Counting, EveryObjectTheRendererMakesOnEveryPathIsDeletedWithIt) {
  const auto picture = engine::Texture::solid("picture", {0.5f, 0.6f, 0.7f, 1.0f}, 4, 4);
  for (const int samples : {4, 0}) {
    SCOPED_TRACE(std::to_string(samples) + " samples");
    {
      GlRenderer renderer(api, samples);
      ASSERT_TRUE(renderer.ok());
      engine::RenderStats stats;
      renderer.draw(board(picture), {64, 64}, stats);
      renderer.keepNextFrame();
      renderer.draw(board(picture), {64, 64}, stats);
      renderer.draw(board(picture, 1), {64, 64}, stats);
      renderer.draw(board(picture, 2, 1), {64, 64}, stats);
      if (samples == 0) {
        EXPECT_EQ(stats.still, engine::RenderStats::Still::OverChangedLayer);
      }
      renderer.draw(board(picture, 2), {128, 64}, stats);  // a new size: the targets made again
      EXPECT_GT(live.count("program"), 10u);
      EXPECT_GT(live.count("framebuffer"), 0u);
      EXPECT_GT(live.count("texture"), 1u);
    }
    EXPECT_GT(live.made["shader"], 0);
    expectNoneLive();
  }
}

TEST_F(Counting, AProgramThatDoesNotBuildLeavesNothingBehind) {
  live.fragmentShadersFail = true;
  {
    GlRenderer renderer(api, 0);
    EXPECT_FALSE(renderer.ok());
    EXPECT_EQ(live.count("shader"), 0u) << "every vertex shader compiled for a program that failed is deleted";
    EXPECT_EQ(live.made["program"], 0);
  }
  expectNoneLive();
}

TEST_F(Counting, WhatTheSceneLetGoOfIsDeletedBeforeTheRendererGoes) {
  GlRenderer renderer(api, 0);
  engine::RenderStats stats;
  const std::size_t before = live.count("texture");
  {
    const auto passing = engine::Texture::solid("passing", {1, 0, 0, 1});
    renderer.draw(board(passing), {64, 64}, stats);
  }
  EXPECT_EQ(live.count("texture"), before + 1);
  const auto staying = engine::Texture::solid("staying", {0, 1, 0, 1});
  // The renderer looks for textures nobody holds every 120 frames.
  for (int i = 0; i < 120; ++i) renderer.draw(board(staying), {64, 64}, stats);
  EXPECT_EQ(live.count("texture"), before + 1) << "the passing texture went, the staying one came";
}

}  // namespace
