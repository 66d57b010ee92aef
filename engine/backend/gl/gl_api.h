/*
 * Gathers the GL entry points into one table of function pointers, Api, whose members are
 * generated from two macro lists, one of required functions and one of optional ones. Callers
 * reach GL through an Api object, as in gl.clear(...), so load has to succeed with the context
 * current before any drawing code runs. Turning the header's prototypes off, which must happen
 * before gl3.h is included, leaves only types and constants: a direct call to glClear does not
 * compile, and nothing here has to link against a GL library.
 */
#pragma once
// The GL functions the renderer calls, loaded at run time through the window layer's lookup (SDL's
// SDL_GL_GetProcAddress, or the browser's WebGL2 context), so that one build runs on an OpenGL ES 3.0
// context (phones, Mesa's EGL path, WebGL2) and on a desktop GL 3.3 core context alike. The ES 3.0
// header supplies the types and constants; both APIs share them for everything used here.

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

// Each row gives the pointer type, the Api member and the GL name, and X is whatever
// three-argument macro the list is expanded with. A function the renderer starts to call needs a
// row here, or in the optional list below if a context may do without it; a row in this list makes
// load fail where the function is absent. Every row but the last ends in a backslash, and a line
// comment between rows would swallow the rows after it, since lines are joined before comments are
// removed.
#define PICSTACK_GL_FUNCTIONS(X)                                                  \
  X(PFNGLACTIVETEXTUREPROC, activeTexture, glActiveTexture)                       \
  X(PFNGLATTACHSHADERPROC, attachShader, glAttachShader)                          \
  X(PFNGLBINDBUFFERPROC, bindBuffer, glBindBuffer)                                \
  X(PFNGLBINDFRAMEBUFFERPROC, bindFramebuffer, glBindFramebuffer)                 \
  X(PFNGLBINDRENDERBUFFERPROC, bindRenderbuffer, glBindRenderbuffer)              \
  X(PFNGLBINDTEXTUREPROC, bindTexture, glBindTexture)                             \
  X(PFNGLBINDVERTEXARRAYPROC, bindVertexArray, glBindVertexArray)                 \
  X(PFNGLBLENDEQUATIONPROC, blendEquation, glBlendEquation)                       \
  X(PFNGLBLENDFUNCSEPARATEPROC, blendFuncSeparate, glBlendFuncSeparate)           \
  X(PFNGLBLITFRAMEBUFFERPROC, blitFramebuffer, glBlitFramebuffer)                 \
  X(PFNGLBUFFERDATAPROC, bufferData, glBufferData)                                \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, checkFramebufferStatus, glCheckFramebufferStatus) \
  X(PFNGLCLEARPROC, clear, glClear)                                               \
  X(PFNGLCLEARCOLORPROC, clearColor, glClearColor)                                \
  X(PFNGLCOLORMASKPROC, colorMask, glColorMask)                                   \
  X(PFNGLCOMPILESHADERPROC, compileShader, glCompileShader)                       \
  X(PFNGLCREATEPROGRAMPROC, createProgram, glCreateProgram)                       \
  X(PFNGLCREATESHADERPROC, createShader, glCreateShader)                          \
  X(PFNGLDELETEBUFFERSPROC, deleteBuffers, glDeleteBuffers)                       \
  X(PFNGLDELETEFRAMEBUFFERSPROC, deleteFramebuffers, glDeleteFramebuffers)        \
  X(PFNGLDELETEPROGRAMPROC, deleteProgram, glDeleteProgram)                       \
  X(PFNGLDELETERENDERBUFFERSPROC, deleteRenderbuffers, glDeleteRenderbuffers)     \
  X(PFNGLDELETESHADERPROC, deleteShader, glDeleteShader)                          \
  X(PFNGLDELETETEXTURESPROC, deleteTextures, glDeleteTextures)                    \
  X(PFNGLDELETEVERTEXARRAYSPROC, deleteVertexArrays, glDeleteVertexArrays)        \
  X(PFNGLDEPTHFUNCPROC, depthFunc, glDepthFunc)                                   \
  X(PFNGLDEPTHMASKPROC, depthMask, glDepthMask)                                   \
  X(PFNGLDISABLEPROC, disable, glDisable)                                         \
  X(PFNGLDRAWARRAYSPROC, drawArrays, glDrawArrays)                                \
  X(PFNGLDRAWELEMENTSPROC, drawElements, glDrawElements)                          \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, drawElementsInstanced, glDrawElementsInstanced) \
  X(PFNGLENABLEPROC, enable, glEnable)                                            \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, enableVertexAttribArray, glEnableVertexAttribArray) \
  X(PFNGLFINISHPROC, finish, glFinish)                                            \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, framebufferRenderbuffer, glFramebufferRenderbuffer) \
  X(PFNGLFRONTFACEPROC, frontFace, glFrontFace)                                   \
  X(PFNGLGENBUFFERSPROC, genBuffers, glGenBuffers)                                \
  X(PFNGLGENERATEMIPMAPPROC, generateMipmap, glGenerateMipmap)                    \
  X(PFNGLGENFRAMEBUFFERSPROC, genFramebuffers, glGenFramebuffers)                 \
  X(PFNGLGENRENDERBUFFERSPROC, genRenderbuffers, glGenRenderbuffers)              \
  X(PFNGLGENTEXTURESPROC, genTextures, glGenTextures)                             \
  X(PFNGLGENVERTEXARRAYSPROC, genVertexArrays, glGenVertexArrays)                 \
  X(PFNGLGETERRORPROC, getError, glGetError)                                      \
  X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, getFramebufferAttachmentParameteriv, glGetFramebufferAttachmentParameteriv) \
  X(PFNGLGETINTEGERVPROC, getIntegerv, glGetIntegerv)                             \
  X(PFNGLGETPROGRAMINFOLOGPROC, getProgramInfoLog, glGetProgramInfoLog)           \
  X(PFNGLGETPROGRAMIVPROC, getProgramiv, glGetProgramiv)                          \
  X(PFNGLGETSHADERINFOLOGPROC, getShaderInfoLog, glGetShaderInfoLog)              \
  X(PFNGLGETSHADERIVPROC, getShaderiv, glGetShaderiv)                             \
  X(PFNGLGETSTRINGPROC, getString, glGetString)                                   \
  X(PFNGLGETUNIFORMLOCATIONPROC, getUniformLocation, glGetUniformLocation)        \
  X(PFNGLLINKPROGRAMPROC, linkProgram, glLinkProgram)                             \
  X(PFNGLPIXELSTOREIPROC, pixelStorei, glPixelStorei)                             \
  X(PFNGLREADPIXELSPROC, readPixels, glReadPixels)                                \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, renderbufferStorageMultisample, glRenderbufferStorageMultisample) \
  X(PFNGLSCISSORPROC, scissor, glScissor)                                         \
  X(PFNGLSHADERSOURCEPROC, shaderSource, glShaderSource)                          \
  X(PFNGLTEXIMAGE2DPROC, texImage2D, glTexImage2D)                                \
  X(PFNGLTEXPARAMETERIPROC, texParameteri, glTexParameteri)                       \
  X(PFNGLUNIFORM1IVPROC, uniform1iv, glUniform1iv)                                \
  X(PFNGLUNIFORM2FPROC, uniform2f, glUniform2f)                                   \
  X(PFNGLUNIFORM3FPROC, uniform3f, glUniform3f)                                   \
  X(PFNGLUNIFORMMATRIX4FVPROC, uniformMatrix4fv, glUniformMatrix4fv)              \
  X(PFNGLUSEPROGRAMPROC, useProgram, glUseProgram)                                \
  X(PFNGLVERTEXATTRIBDIVISORPROC, vertexAttribDivisor, glVertexAttribDivisor)     \
  X(PFNGLVERTEXATTRIBPOINTERPROC, vertexAttribPointer, glVertexAttribPointer)     \
  X(PFNGLVIEWPORTPROC, viewport, glViewport)

// Functions a context may lack (glInvalidateFramebuffer is ES 3.0 and WebGL2, but desktop GL only
// from 4.3): null when missing, and the renderer does without them.
#define PICSTACK_GL_OPTIONAL_FUNCTIONS(X)                                         \
  X(PFNGLINVALIDATEFRAMEBUFFERPROC, invalidateFramebuffer, glInvalidateFramebuffer) \
  X(PFNGLFENCESYNCPROC, fenceSync, glFenceSync)                                   \
  X(PFNGLGETSYNCIVPROC, getSynciv, glGetSynciv)                                   \
  X(PFNGLDELETESYNCPROC, deleteSync, glDeleteSync)

// Every pointer starts out null, and calling a null one is undefined behaviour, so an Api is of no
// use until load has filled it. Members from the optional list can stay null even after a
// successful load and must be tested before a call. The es flag has to be right before the first
// program is built, because buildProgram takes the version line of every shader from it, and a
// desktop core context refuses an ES version line unless it supports that ES version.
struct Api {
// Turns one row into one member: X(PFNGLCLEARPROC, clear, glClear) becomes "PFNGLCLEARPROC clear =
// nullptr;". The semicolon comes from this macro, so the rows carry none. The GL name goes unused
// in this expansion; it is in the row for uses that need the name itself.
#define PICSTACK_GL_DECLARE(type, member, name) type member = nullptr;
  // Both lists expand into the same struct, so a member name may stand in only one of them. At a
  // call, gl.fenceSync looks no different from gl.clear; only the list a function stands in tells
  // whether it may be null. The helper macro is undefined right after, so that it does not leak
  // into the files that include this header.
  PICSTACK_GL_FUNCTIONS(PICSTACK_GL_DECLARE)
  PICSTACK_GL_OPTIONAL_FUNCTIONS(PICSTACK_GL_DECLARE)
#undef PICSTACK_GL_DECLARE
  bool es = true;  // an ES context (else desktop core): picks the shaders' version line

  // Finds a GL function of the current context by name; null when there is none.
  using Lookup = void* (*)(const char* name);

  // Loads every function through `lookup`; false, naming the first missing one, when a required one
  // is missing.
  bool load(bool esContext, Lookup lookup, std::string& missing);
};

}  // namespace engine::gl
