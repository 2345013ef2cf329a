// Dear ImGui's OpenGL3 backend built on our GL functions (force-included
// into its source): the loader shipped with the package writes past its own
// table, so the backend uses the functions the window already loaded.
#pragma once

#include "platform/window/GlFunctions.h"

// These macros take no parameters, so the name is replaced wherever it stands as a whole token, in
// a call or as a value; glClear leaves glClearColor alone. They have to be defined before the
// backend's code is read, and after GlFunctions.h has declared the pointers. A name on the right
// must also be in the function list there, or its first use fails to compile.
#define glActiveTexture gl::ActiveTexture
#define glAttachShader gl::AttachShader
#define glBindBuffer gl::BindBuffer
#define glBindSampler gl::BindSampler
#define glBindTexture gl::BindTexture
#define glBindVertexArray gl::BindVertexArray
#define glBlendEquation gl::BlendEquation
#define glBlendEquationSeparate gl::BlendEquationSeparate
#define glBlendFuncSeparate gl::BlendFuncSeparate
#define glBufferData gl::BufferData
#define glBufferSubData gl::BufferSubData
#define glClear gl::Clear
#define glClearColor gl::ClearColor
#define glCompileShader gl::CompileShader
#define glCreateProgram gl::CreateProgram
#define glCreateShader gl::CreateShader
#define glDeleteBuffers gl::DeleteBuffers
#define glDeleteProgram gl::DeleteProgram
#define glDeleteShader gl::DeleteShader
#define glDeleteTextures gl::DeleteTextures
#define glDeleteVertexArrays gl::DeleteVertexArrays
#define glDetachShader gl::DetachShader
#define glDisable gl::Disable
#define glDrawElements gl::DrawElements
// Core since OpenGL 3.2, so a 3.3 context has it and it can stand in the required list.
#define glDrawElementsBaseVertex gl::DrawElementsBaseVertex
#define glEnable gl::Enable
#define glEnableVertexAttribArray gl::EnableVertexAttribArray
#define glGenBuffers gl::GenBuffers
#define glGenTextures gl::GenTextures
#define glGenVertexArrays gl::GenVertexArrays
#define glGetAttribLocation gl::GetAttribLocation
#define glGetError gl::GetError
#define glGetIntegerv gl::GetIntegerv
#define glGetProgramInfoLog gl::GetProgramInfoLog
#define glGetProgramiv gl::GetProgramiv
#define glGetShaderInfoLog gl::GetShaderInfoLog
#define glGetShaderiv gl::GetShaderiv
#define glGetString gl::GetString
// In a core profile extension names are read one at a time by index through this call, as
// glGetString no longer accepts GL_EXTENSIONS.
#define glGetStringi gl::GetStringi
#define glGetUniformLocation gl::GetUniformLocation
#define glIsEnabled gl::IsEnabled
#define glLinkProgram gl::LinkProgram
#define glPixelStorei gl::PixelStorei
#define glPolygonMode gl::PolygonMode
#define glReadPixels gl::ReadPixels
#define glScissor gl::Scissor
#define glShaderSource gl::ShaderSource
#define glTexImage2D gl::TexImage2D
#define glTexParameteri gl::TexParameteri
#define glUniform1i gl::Uniform1i
#define glUniformMatrix4fv gl::UniformMatrix4fv
#define glUseProgram gl::UseProgram
#define glVertexAttribPointer gl::VertexAttribPointer
#define glViewport gl::Viewport
