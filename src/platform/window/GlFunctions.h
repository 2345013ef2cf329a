// The OpenGL 3.3 core functions the window uses, loaded through SDL once a
// context exists. Call them as gl::Viewport(...); no GL library is linked.
#pragma once

#include <GL/glcorearb.h>

#include <string>

// X(type, name): every function the renderer, the screenshot and the UI use.
#define ZUMBREL_GL_FUNCTIONS(X)                                   \
  X(PFNGLGETSTRINGPROC, GetString)                                \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                            \
  X(PFNGLGETERRORPROC, GetError)                                  \
  X(PFNGLVIEWPORTPROC, Viewport)                                  \
  X(PFNGLSCISSORPROC, Scissor)                                    \
  X(PFNGLCLEARPROC, Clear)                                        \
  X(PFNGLCLEARCOLORPROC, ClearColor)                              \
  X(PFNGLCLEARDEPTHPROC, ClearDepth)                              \
  X(PFNGLENABLEPROC, Enable)                                      \
  X(PFNGLDISABLEPROC, Disable)                                    \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                \
  X(PFNGLCOLORMASKPROC, ColorMask)                                \
  X(PFNGLCULLFACEPROC, CullFace)                                  \
  X(PFNGLFRONTFACEPROC, FrontFace)                                \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                        \
  X(PFNGLLINEWIDTHPROC, LineWidth)                                \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                            \
  X(PFNGLREADPIXELSPROC, ReadPixels)                              \
  X(PFNGLFINISHPROC, Finish)                                      \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                    \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                    \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)              \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                              \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                              \
  X(PFNGLBUFFERDATAPROC, BufferData)                              \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                        \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                        \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)            \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)    \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)  \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)            \
  X(PFNGLCREATESHADERPROC, CreateShader)                          \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                          \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                        \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                            \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                  \
  X(PFNGLDELETESHADERPROC, DeleteShader)                          \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                        \
  X(PFNGLATTACHSHADERPROC, AttachShader)                          \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)              \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                            \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                          \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                        \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                              \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)              \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                              \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                              \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                  \
  X(PFNGLGENTEXTURESPROC, GenTextures)                            \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                            \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                              \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                        \
  X(PFNGLTEXPARAMETERFVPROC, TexParameterfv)                      \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                      \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                        \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                      \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                    \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                    \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)          \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)      \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)              \
  X(PFNGLDRAWBUFFERPROC, DrawBuffer)                              \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                              \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                          \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)        \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                              \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)          \
  X(PFNGLBINDSAMPLERPROC, BindSampler)                            \
  X(PFNGLBLENDEQUATIONPROC, BlendEquation)                        \
  X(PFNGLBLENDEQUATIONSEPARATEPROC, BlendEquationSeparate)        \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                \
  X(PFNGLDETACHSHADERPROC, DetachShader)                          \
  X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)      \
  X(PFNGLGETATTRIBLOCATIONPROC, GetAttribLocation)                \
  X(PFNGLGETSTRINGIPROC, GetStringi)                              \
  X(PFNGLISENABLEDPROC, IsEnabled)                                \
  X(PFNGLPOLYGONMODEPROC, PolygonMode)

// Newer than 3.3: loaded when the driver has them, null otherwise (Dear
// ImGui's backend calls glClipControl only on GL 4.5).
#define ZUMBREL_GL_OPTIONAL_FUNCTIONS(X) X(PFNGLCLIPCONTROLPROC, ClipControl)

namespace gl {
// Turns a list entry into a declaration: X(PFNGLVIEWPORTPROC, Viewport) becomes extern
// PFNGLVIEWPORTPROC Viewport. The definitions and the loading code in GlFunctions.cpp expand the
// same lists, so a function is added in one place, as one entry with the name written without its
// gl prefix. A misspelt type fails to compile, but a misspelt name compiles and shows up only when
// Load asks the driver for it. Each entry but the last ends in a backslash, so appending one means
// giving the present last line a backslash too.
#define ZUMBREL_GL_DECLARE(type, name) extern type name;
// The list a function stands in decides what its absence means. A missing entry of the first list
// makes Load return false, and Window::Open then gives up on the window; a missing entry of the
// optional list just stays null, so code must test that pointer before calling it. Moving
// ClipControl to the first list would therefore turn away drivers that offer 3.3 without it. The
// pointers are namespace-scope variables, one set for the whole program, not one per window or
// context. No semicolon follows the expansion because the macro body already ends in one.
ZUMBREL_GL_FUNCTIONS(ZUMBREL_GL_DECLARE)
ZUMBREL_GL_OPTIONAL_FUNCTIONS(ZUMBREL_GL_DECLARE)
#undef ZUMBREL_GL_DECLARE

// Loads every function from the current context; false with the first
// missing name in `error`.
bool Load(std::string& error);
}  // namespace gl
