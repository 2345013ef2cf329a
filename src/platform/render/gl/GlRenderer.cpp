/*
 * Draws a gathered RenderFrame with OpenGL in a fixed order: the shadow map, opaque meshes, the
 * sky, line ribbons, particles, then transparent meshes. Init has to succeed first, with a GL
 * context current, as it builds the programs, buffers and shadow target that Render uses. Instance
 * matrices and colours are uploaded once a frame, and the mesh passes pick their ranges out of
 * them. Vertex data and textures are made on first use and cached by the address of the mesh or
 * material. Attribute locations in the shaders are repeated as numbers in the setup code, so both
 * must change together.
 */
#include "platform/render/gl/GlRenderer.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/window/GlFunctions.h"

namespace platform {

namespace {

// ---- Shaders -------------------------------------------------------------------

const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uTiling;
flat out vec4 vColor;  // one colour an instance: nothing to interpolate
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
  vec3 scale = vec3(length(aModel[0].xyz), length(aModel[1].xyz), length(aModel[2].xyz));
  // The inverse transpose of rotation * scale: rotation * scale^-1.
  vNormal = mat3(aModel) * (aNormal / max(scale * scale, vec3(1e-8)));
  vWorld = world.xyz;
  // A texture lies on the face's own plane, in metres of the scaled shape,
  // projected along the normal's largest axis (each vertex of a flat face
  // shares its normal, so the whole face takes one projection).
  vec3 local = aPos * scale;
  vec3 an = abs(aNormal);
  vUv = ((an.y >= an.x && an.y >= an.z) ? local.xz : (an.x >= an.z ? local.zy : local.xy)) / uTiling;
  vLight = uLightViewProj * world;
  vColor = aColor;
  gl_Position = uViewProj * world;
})";

// The shadow map is sampled just for surfaces facing the sun, and a point outside it counts as
// lit. The bias grows from 0.0008 for a surface square to the sun to 0.0028 at a grazing angle,
// where depth changes most across a texel. Ambient light blends by the normal's height: a wall,
// with n.y of 0, takes half ground and half sky. At a fog density of 0.01 a surface 100 away has d
// = 1 and is 63 percent fog.
const char* kLitFs = R"(#version 330 core
flat in vec4 vColor;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadow;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCamera;
out vec4 fragColor;
float Shadow(float facing) {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0008 + 0.002 * (1.0 - facing);
  // Four filtered taps half a texel apart: each compares four texels, so the
  // edge is as soft as a 3x3 kernel at under half the cost.
  vec2 texel = 0.5 / vec2(textureSize(uShadow, 0));
  float z = p.z - bias;
  return 0.25 * (texture(uShadow, vec3(p.xy + vec2(-texel.x, -texel.y), z)) +
                 texture(uShadow, vec3(p.xy + vec2(texel.x, -texel.y), z)) +
                 texture(uShadow, vec3(p.xy + vec2(-texel.x, texel.y), z)) +
                 texture(uShadow, vec3(p.xy + vec2(texel.x, texel.y), z)));
}
void main() {
  vec3 n = normalize(vNormal);
  vec4 base = vColor;
  if (uHasTexture == 1) base *= texture(uTexture, vUv);
  vec3 toSun = -uSunDir;
  float facing = max(dot(n, toSun), 0.0);
  float lit = facing > 0.0 ? Shadow(facing) : 0.0;
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  vec3 color = base.rgb * (ambient + uSunColor * facing * lit);
  float d = length(vWorld - uCamera) * uFogDensity;
  color = mix(color, uFogColor, 1.0 - exp(-d * d));
  fragColor = vec4(color, base.a);
})";

const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPos, 1.0); })";

// Empty because the shadow target has no colour buffer; depth is written without it.
const char* kDepthFs = R"(#version 330 core
void main() {})";

// One oversized triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the screen, made from
// the vertex number with no buffer behind it.
const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  // On the far plane: drawn after the opaque surfaces, it fills only what they left.
  gl_Position = vec4(p, 1.0, 1.0);
})";

// Unprojects the pixel onto the near and far planes; the line between the two points is the view
// ray. The square root makes the horizon colour give way quickly: at a height of 0.25 the sky is
// already halfway to the zenith. Below the horizon the ground colour is complete at -0.25. Two
// powers of the angle to the sun draw a small disc and a wide glow.
const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGroundColor;
uniform vec3 uSunDir;
out vec4 fragColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = dir.y;
  vec3 color = up >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.5))
                         : mix(uHorizon, uGroundColor, clamp(-up * 4.0, 0.0, 1.0));
  float sun = max(dot(dir, -uSunDir), 0.0);
  color += vec3(1.0, 0.9, 0.7) * (pow(sun, 600.0) * 2.0 + pow(sun, 12.0) * 0.15);
  fragColor = vec4(color, 1.0);
})";

// Ribbon corners arrive in world space with their width already applied, so no model matrix is
// needed.
const char* kLinesVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() { vColor = aColor; vUv = aUv; gl_Position = uViewProj * vec4(aPos, 1.0); })";

const char* kLinesFs = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform int uHasTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = uHasTexture == 1 ? vColor * texture(uTexture, vUv) : vColor; })";

// Corners run from -0.5 to 0.5, so the size is the full width of the billboard. They are doubled
// for the fragment shader, where the edge of the disc lies at 1.
const char* kParticlesVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec4 vColor;
out vec2 vCorner;
void main() {
  vec3 world = aCenterSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCenterSize.w;
  vColor = aColor;
  vCorner = aCorner * 2.0;
  gl_Position = uViewProj * vec4(world, 1.0);
})";

// r is the squared distance from the centre, so halfway to the edge it is 0.25 and the alpha keeps
// 0.75 of its value. The corners of the quad lie beyond 1 and are dropped.
const char* kParticlesFs = R"(#version 330 core
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
  float r = dot(vCorner, vCorner);
  if (r > 1.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - r));
})";

// Returns 0 on failure, a name GL gives to no shader, with the driver's log in error. The failed
// shader is deleted here; a good one belongs to the caller.
unsigned CompileStage(GLenum kind, const char* source, std::string& error) {
  const unsigned s = gl::CreateShader(kind);
  gl::ShaderSource(s, 1, &source, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("a shader does not compile: ") + log;
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

// A mesh as flat triangle soup with normals: smooth across edges whose faces
// meet at less than 50 degrees, creased across sharper ones.
std::vector<float> Soup(const Mesh& mesh) {
  // Smoothing works through shared indices: two vertices at the same place with different indices
  // stay creased. A cube with 8 shared corners has faces at 90 degrees, whose dot product of 0 is
  // below the limit, so it comes out flat shaded. Indices must lie inside the vertices, as nothing
  // is checked here.
  const std::size_t tris = mesh.indices.size() / 3;
  std::vector<Vec3> faceNormals(tris);
  std::vector<std::vector<std::uint32_t>> facesOf(mesh.vertices.size());
  for (std::size_t t = 0; t < tris; ++t) {
    const Vec3 a = mesh.vertices[mesh.indices[t * 3]], b = mesh.vertices[mesh.indices[t * 3 + 1]],
               c = mesh.vertices[mesh.indices[t * 3 + 2]];
    faceNormals[t] = glm::cross(b - a, c - a);  // area-weighted
    for (int k = 0; k < 3; ++k) facesOf[mesh.indices[t * 3 + static_cast<std::size_t>(k)]].push_back(static_cast<std::uint32_t>(t));
  }
  const float crease = std::cos(glm::radians(50.0f));
  std::vector<float> out;
  out.reserve(tris * 18);
  for (std::size_t t = 0; t < tris; ++t) {
    const float len = glm::length(faceNormals[t]);
    // A triangle without area has no normal of its own; up stands in, so the division cannot
    // produce a NaN.
    const Vec3 own = len > 0 ? faceNormals[t] / len : Vec3(0, 1, 0);
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t v = mesh.indices[t * 3 + static_cast<std::size_t>(k)];
      Vec3 sum(0);
      for (const std::uint32_t f : facesOf[v]) {
        const float fl = glm::length(faceNormals[f]);
        // Faces are compared with the one being written, not with the running sum, so one vertex
        // can carry different normals in different triangles. The limit is the cosine of 50
        // degrees, about 0.643.
        if (fl > 0 && glm::dot(faceNormals[f] / fl, own) >= crease) sum += faceNormals[f];
      }
      const float sl = glm::length(sum);
      const Vec3 n = sl > 0 ? sum / sl : own;
      const Vec3 p = mesh.vertices[v];
      out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
  }
  return out;
}

// The instance matrices (and, for the lit pass, colours) from `firstInstance` on.
void InstanceAttributes(unsigned matrices, unsigned colors, std::size_t firstInstance) {
  // A mat4 attribute takes four locations, 2 to 5, one a column. The start of the batch goes into
  // the pointers because OpenGL 3.3 has no draw call with a base instance: for first instance 3
  // and column 1 the offset is 3 * 64 + 16 = 208 bytes. The settings land in the bound vertex
  // array, so the mesh's must be bound before the call.
  gl::BindBuffer(GL_ARRAY_BUFFER, matrices);
  for (int c = 0; c < 4; ++c) {
    const GLuint loc = static_cast<GLuint>(2 + c);
    gl::EnableVertexAttribArray(loc);
    gl::VertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                            reinterpret_cast<const void*>(firstInstance * sizeof(Mat4) + static_cast<std::size_t>(c) * sizeof(Vec4)));
    gl::VertexAttribDivisor(loc, 1);
  }
  constexpr GLuint kColor = 6;
  // Both passes share the mesh's vertex array, so a colour array left on by the lit pass has to be
  // turned off for the shadow pass.
  if (!colors) {
    gl::DisableVertexAttribArray(kColor);
    return;
  }
  gl::BindBuffer(GL_ARRAY_BUFFER, colors);
  gl::EnableVertexAttribArray(kColor);
  gl::VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Vec4), reinterpret_cast<const void*>(firstInstance * sizeof(Vec4)));
  gl::VertexAttribDivisor(kColor, 1);
}

// Grows a stream buffer to hold `bytes` and replaces its content.
void Stream(unsigned buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
  gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
  // Doubling keeps reallocation rare: from 100 bytes, a need for 120 gives 200 and a need for 500
  // gives 500. BufferData leaves the new storage undefined, so the copy below has to follow. The
  // capacity passed in must belong to this buffer.
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// One Program layout serves the five shader pairs. A uniform that a shader lacks gets location -1,
// which GL ignores when it is set.
bool GlRenderer::Compile(Program& p, const char* vs, const char* fs, std::string& error) {
  const unsigned v = CompileStage(GL_VERTEX_SHADER, vs, error);
  if (!v) return false;
  const unsigned f = CompileStage(GL_FRAGMENT_SHADER, fs, error);
  if (!f) return false;
  p.id = gl::CreateProgram();
  gl::AttachShader(p.id, v);
  gl::AttachShader(p.id, f);
  gl::LinkProgram(p.id);
  gl::DeleteShader(v);
  gl::DeleteShader(f);
  GLint ok = 0;
  gl::GetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    gl::GetProgramInfoLog(p.id, sizeof log, nullptr, log);
    error = std::string("a shader program does not link: ") + log;
    // p.id stays set after a failed link, so the destructor still deletes the program.
    return false;
  }
  auto at = [&](const char* name) { return gl::GetUniformLocation(p.id, name); };
  p.viewProj = at("uViewProj");
  p.lightViewProj = at("uLightViewProj");
  p.hasTexture = at("uHasTexture");
  p.tiling = at("uTiling");
  p.texture = at("uTexture");
  p.shadow = at("uShadow");
  p.sunDir = at("uSunDir");
  p.sunColor = at("uSunColor");
  p.skyColor = at("uSkyColor");
  p.groundColor = at("uGroundColor");
  p.fogColor = at("uFogColor");
  p.fogDensity = at("uFogDensity");
  p.camera = at("uCamera");
  p.invViewProj = at("uInvViewProj");
  p.zenith = at("uZenith");
  p.horizon = at("uHorizon");
  p.right = at("uRight");
  p.up = at("uUp");
  return true;
}

bool GlRenderer::Init(const std::string& contentDir, std::string& error) {
  contentDir_ = contentDir;
  if (!Compile(lit_, kLitVs, kLitFs, error) || !Compile(depth_, kDepthVs, kDepthFs, error) ||
      !Compile(sky_, kSkyVs, kSkyFs, error) || !Compile(lines_, kLinesVs, kLinesFs, error) ||
      !Compile(particles_, kParticlesVs, kParticlesFs, error))
    return false;
  gl::GenBuffers(1, &instanceVbo_);
  gl::GenBuffers(1, &colorVbo_);
  // Holds no attributes, but a core profile context refuses to draw without a vertex array bound.
  gl::GenVertexArrays(1, &skyVao_);

  gl::GenVertexArrays(1, &lineVao_);
  gl::GenBuffers(1, &lineVbo_);
  // The pointers below record the buffer bound at the time and the byte layout of LineVertex:
  // position at 0, colour at 12, uv at 28. A change to that struct has to be repeated here.
  gl::BindVertexArray(lineVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<const void*>(0));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<const void*>(sizeof(Vec3)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<const void*>(sizeof(Vec3) + sizeof(Vec4)));

  gl::GenVertexArrays(1, &particleVao_);
  gl::GenBuffers(1, &quadVbo_);
  gl::GenBuffers(1, &particleVbo_);
  gl::BindVertexArray(particleVao_);
  const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  gl::BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  gl::BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl::BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  gl::EnableVertexAttribArray(1);
  // Reads position and size as one vec4, so size must directly follow position in
  // ParticleInstance. The divisor of 1 steps once a particle, while the quad corners advance by
  // vertex.
  gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<const void*>(0));
  gl::VertexAttribDivisor(1, 1);
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<const void*>(sizeof(Vec4)));
  gl::VertexAttribDivisor(2, 1);
  gl::BindVertexArray(0);

  gl::GenTextures(1, &shadowTexture_);
  gl::BindTexture(GL_TEXTURE_2D, shadowTexture_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes the texture answer with a depth comparison, as sampler2DShadow requires: 1 where the
  // reference is no farther than the stored depth, which means lit.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::GenFramebuffers(1, &shadowFbo_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // The target has depth and no colour, so there is nothing to draw to or read from.
  gl::DrawBuffer(GL_NONE);
  gl::ReadBuffer(GL_NONE);
  const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map framebuffer is incomplete";
    return false;
  }
  return true;
}

GlRenderer::~GlRenderer() {
  // A null function pointer means GL was not loaded, so there is nothing to delete. Otherwise the
  // context still has to be current.
  if (!gl::DeleteBuffers) return;
  for (auto& [mesh, gpu] : meshes_) {
    gl::DeleteVertexArrays(1, &gpu.vao);
    gl::DeleteBuffers(1, &gpu.vbo);
  }
  ForgetTextures();
  for (Program* p : {&lit_, &depth_, &sky_, &lines_, &particles_})
    if (p->id) gl::DeleteProgram(p->id);
  const unsigned buffers[] = {instanceVbo_, colorVbo_, lineVbo_, particleVbo_, quadVbo_};
  gl::DeleteBuffers(5, buffers);
  const unsigned arrays[] = {skyVao_, lineVao_, particleVao_};
  gl::DeleteVertexArrays(3, arrays);
  gl::DeleteTextures(1, &shadowTexture_);
  gl::DeleteFramebuffers(1, &shadowFbo_);
}

void GlRenderer::ForgetTextures() {
  // A material whose picture could not be read is stored as 0, which GL skips on deletion.
  // Afterwards TextureFor builds each texture anew on its next use, so changed colours show and a
  // failed file gets another chance.
  for (auto& [material, texture] : textures_) gl::DeleteTextures(1, &texture);
  textures_.clear();
}

// keep holds the mesh so that its address, the cache key, cannot be reused by another. The
// vertices are uploaded once, so a mesh altered in place would still be drawn in its old shape.
GlRenderer::GpuMesh& GlRenderer::MeshFor(const DrawBatch& batch) {
  auto found = meshes_.find(batch.mesh.get());
  if (found != meshes_.end()) return found->second;
  GpuMesh gpu;
  gpu.keep = batch.mesh;
  // Compares identity, not shape: an inline mesh that happens to be a cube is not marked closed
  // and is drawn from both sides.
  for (PrimitiveType closed : {PrimitiveType::Cube, PrimitiveType::Cylinder, PrimitiveType::Sphere, PrimitiveType::Capsule,
                               PrimitiveType::Cone})
    gpu.closed = gpu.closed || batch.mesh == PrimitiveMesh(closed);
  const std::vector<float> soup = Soup(*batch.mesh);
  gpu.vertices = static_cast<int>(soup.size() / 6);
  gl::GenVertexArrays(1, &gpu.vao);
  gl::GenBuffers(1, &gpu.vbo);
  gl::BindVertexArray(gpu.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(soup.size() * sizeof(float)), soup.data(), GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(0));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
  gl::BindVertexArray(0);
  return meshes_.emplace(batch.mesh.get(), std::move(gpu)).first->second;
}

// A result of 0 stands for no texture, both for a plain material and for a picture that could not
// be read.
unsigned GlRenderer::TextureFor(const Material& material) {
  if (material.texture == ProceduralTexture::None) return 0;
  if (auto found = textures_.find(&material); found != textures_.end()) return found->second;
  TextureImage image;
  if (material.texture == ProceduralTexture::File) {
    const std::string path = contentDir_ + "/textures/" + material.textureFile;
    int w = 0, h = 0, channels = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4)) {
      image.width = w;
      image.height = h;
      image.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
      stbi_image_free(data);
    } else {
      LogError(path + ": cannot read the texture of material " + material.name);
    }
  } else {
    image = MakeProceduralTexture(material.texture, material.color, material.secondColor);
  }
  unsigned texture = 0;
  if (image.width > 0) {
    gl::GenTextures(1, &texture);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    // Rows go bottom up in GL: the image's top row is the top of the surface.
    std::vector<std::uint8_t> flipped(image.rgba.size());
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // In an image of 4 rows, row 0 lands in row 3.
    for (int y = 0; y < image.height; ++y)
      std::copy_n(image.rgba.data() + static_cast<std::size_t>(y) * row, row,
                  flipped.data() + static_cast<std::size_t>(image.height - 1 - y) * row);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // The minifying filter below reads mipmaps; without them the texture would be incomplete and
    // sample as black.
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  // A failed load is stored too, so the file is not read and the error not logged again each
  // frame.
  textures_.emplace(&material, texture);
  return texture;
}

// Expects the caller to have bound the framebuffer and the matching program and to have set its
// uniforms, blending and depth state. transparent picks which batches of the list are drawn; their
// order is kept.
void GlRenderer::DrawBatches(const std::vector<DrawBatch>& batches, bool shadowPass, bool transparent) {
  const Program& p = shadowPass ? depth_ : lit_;
  bool culling = false;
  gl::Disable(GL_CULL_FACE);
  // Outward faces wind clockwise on screen (the view mirrors z: the world is left-handed).
  gl::FrontFace(GL_CW);
  gl::CullFace(GL_BACK);
  for (const DrawBatch& batch : batches) {
    if (batch.transparent != transparent) continue;
    GpuMesh& mesh = MeshFor(batch);
    if (mesh.vertices == 0) continue;
    // Closed shapes hide their back faces: not drawn, they cost no fill. The
    // shadow map keeps both sides: a thin slab seen edge-on by the sun would
    // otherwise leave holes in its shadow.
    const bool cull = mesh.closed && !shadowPass;
    if (cull != culling) {
      culling = cull;
      if (culling) gl::Enable(GL_CULL_FACE);
      else gl::Disable(GL_CULL_FACE);
    }
    gl::BindVertexArray(mesh.vao);
    InstanceAttributes(instanceVbo_, shadowPass ? 0 : colorVbo_, batch.first);
    if (!shadowPass) {
      const Material& m = *batch.material;
      const unsigned texture = TextureFor(m);
      gl::Uniform1i(p.hasTexture, texture ? 1 : 0);
      gl::Uniform1f(p.tiling, std::max(m.Float("_Tiling", 4.0f), 0.01f));
      gl::ActiveTexture(GL_TEXTURE0);
      gl::BindTexture(GL_TEXTURE_2D, texture);
    }
    gl::DrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertices, static_cast<GLsizei>(batch.count));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<std::int64_t>(mesh.vertices / 3) * batch.count;
  }
  // Leaves culling off for what follows: the sky triangle winds counter-clockwise and would be
  // dropped as a back face.
  gl::Disable(GL_CULL_FACE);
}

void GlRenderer::Render(const RenderFrame& frame, int width, int height) {
  // Reset before the early return, so a minimised window reports its batches and instances with no
  // draw calls.
  stats_ = {};
  stats_.batches = static_cast<int>(frame.batches.size());
  stats_.instances = static_cast<int>(frame.instances.size());
  if (width <= 0 || height <= 0) return;  // minimised: nothing to draw into

  Stream(instanceVbo_, instanceCapacity_, frame.instances.data(), frame.instances.size() * sizeof(Mat4));
  Stream(colorVbo_, colorCapacity_, frame.colors.data(), frame.colors.size() * sizeof(Vec4));
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_SCISSOR_TEST);

  // Shadow map: an orthographic view along the sun over the ground in front of the camera.
  const Lighting& L = lighting_;
  const Vec3 forward = frame.camera.rotation * Vec3(0, 0, 1);
  // The covered square is pushed half a range ahead, where more of it is in view: with a range of
  // 80 and a level view its centre lies 40 in front. Height is left out of the shift, so looking
  // down does not sink it.
  Vec3 centre = frame.camera.position + Vec3(forward.x, 0, forward.z) * (L.shadowRange * 0.5f);
  // lookAt breaks down when up runs parallel to the view direction, so a sun almost overhead takes
  // another axis.
  const Vec3 up = std::abs(L.sunDirection.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 lightView = glm::lookAt(centre - L.sunDirection * 150.0f, centre, up);
  // Whole texels only, so the shadows do not shimmer as the camera moves.
  const float texel = 2.0f * L.shadowRange / static_cast<float>(shadowSize_);
  // The light's rotation does not depend on the camera, so pinning the world origin to the texel
  // grid pins every fixed point. With a range of 64 and a map of 2048 a texel is 0.0625; an origin
  // at 0.10 is 1.6 texels, rounds to 2 and shifts by 0.025.
  const Vec4 origin = lightView * Vec4(0, 0, 0, 1);
  const Vec3 snap(std::round(origin.x / texel) * texel - origin.x, std::round(origin.y / texel) * texel - origin.y, 0);
  lightView = glm::translate(Mat4(1.0f), snap) * lightView;
  // The eye stands 150 back from the centre, so the range 1 to 400 takes in casters up to 149
  // towards the sun and ground up to 250 beyond.
  lightViewProj_ = glm::ortho(-L.shadowRange, L.shadowRange, -L.shadowRange, L.shadowRange, 1.0f, 400.0f) * lightView;

  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  gl::Viewport(0, 0, shadowSize_, shadowSize_);
  gl::Enable(GL_DEPTH_TEST);
  // A clear obeys the depth mask, so writing must be on before the depth is cleared.
  gl::DepthMask(GL_TRUE);
  gl::DepthFunc(GL_LESS);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the light, which together with the shader's bias counters
  // surfaces shadowing themselves.
  gl::PolygonOffset(2.0f, 4.0f);
  gl::UseProgram(depth_.id);
  gl::UniformMatrix4fv(depth_.viewProj, 1, GL_FALSE, &lightViewProj_[0][0]);
  DrawBatches(frame.shadowCasters, true, false);
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);

  // The view: sky, then opaque surfaces, then what blends.
  gl::Viewport(0, 0, width, height);
  gl::ClearColor(L.horizon.x, L.horizon.y, L.horizon.z, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl::Disable(GL_BLEND);

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthMask(GL_TRUE);
  gl::UseProgram(lit_.id);
  gl::UniformMatrix4fv(lit_.viewProj, 1, GL_FALSE, &frame.viewProjection[0][0]);
  gl::UniformMatrix4fv(lit_.lightViewProj, 1, GL_FALSE, &lightViewProj_[0][0]);
  gl::Uniform3fv(lit_.sunDir, 1, &L.sunDirection.x);
  gl::Uniform3fv(lit_.sunColor, 1, &L.sunColor.x);
  gl::Uniform3fv(lit_.skyColor, 1, &L.skyColor.x);
  gl::Uniform3fv(lit_.groundColor, 1, &L.groundColor.x);
  gl::Uniform3fv(lit_.fogColor, 1, &L.horizon.x);
  gl::Uniform1f(lit_.fogDensity, L.fogDensity);
  gl::Uniform3fv(lit_.camera, 1, &frame.camera.position.x);
  // The two samplers differ in type, and GL refuses to draw when such samplers share a unit, as
  // both would by default.
  gl::Uniform1i(lit_.texture, 0);
  gl::Uniform1i(lit_.shadow, 1);
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, shadowTexture_);
  DrawBatches(frame.batches, false, false);

  // The sky where no surface is: at the far plane, behind everything drawn.
  gl::DepthFunc(GL_LEQUAL);
  gl::DepthMask(GL_FALSE);
  gl::UseProgram(sky_.id);
  const Mat4 inverse = glm::inverse(frame.viewProjection);
  gl::UniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, &inverse[0][0]);
  gl::Uniform3fv(sky_.zenith, 1, &L.zenith.x);
  gl::Uniform3fv(sky_.horizon, 1, &L.horizon.x);
  gl::Uniform3fv(sky_.groundColor, 1, &L.groundColor.x);
  gl::Uniform3fv(sky_.sunDir, 1, &L.sunDirection.x);
  gl::BindVertexArray(skyVao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  gl::DepthFunc(GL_LESS);
  gl::UseProgram(lit_.id);

  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is still tested but no longer written: opaque surfaces hide what blends, and blended
  // surfaces do not cut each other out.
  gl::DepthMask(GL_FALSE);
  if (!frame.lineTriangles.empty()) {
    gl::UseProgram(lines_.id);
    gl::UniformMatrix4fv(lines_.viewProj, 1, GL_FALSE, &frame.viewProjection[0][0]);
    gl::Uniform1i(lines_.texture, 0);
    Stream(lineVbo_, lineCapacity_, frame.lineTriangles.data(), frame.lineTriangles.size() * sizeof(LineVertex));
    gl::BindVertexArray(lineVao_);
    gl::ActiveTexture(GL_TEXTURE0);
    auto draw = [&](std::size_t first, std::size_t count, const Material* material) {
      if (count == 0) return;
      const unsigned texture = material ? TextureFor(*material) : 0;
      gl::Uniform1i(lines_.hasTexture, texture ? 1 : 0);
      gl::BindTexture(GL_TEXTURE_2D, texture);
      gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
      ++stats_.drawCalls;
    };
    // Plain runs lie between the batches. With 30 vertices and batches at 6 with 12 and at 18 with
    // 6, the draws are 0 to 6 plain, 6 to 18, 18 to 24, then 24 to 30 plain. The batches must
    // ascend without overlapping, or the unsigned gap size would wrap.
    std::size_t at = 0;
    for (const LineBatch& batch : frame.lineBatches) {
      draw(at, batch.first - at, nullptr);
      draw(batch.first, batch.count, batch.material);
      at = batch.first + batch.count;
    }
    draw(at, frame.lineTriangles.size() - at, nullptr);
    stats_.triangles += static_cast<std::int64_t>(frame.lineTriangles.size() / 3);
  }
  if (!frame.particles.empty()) {
    gl::UseProgram(particles_.id);
    gl::UniformMatrix4fv(particles_.viewProj, 1, GL_FALSE, &frame.viewProjection[0][0]);
    // The camera's own axes, so the quads stand parallel to the screen.
    const Vec3 right = frame.camera.rotation * Vec3(1, 0, 0), camUp = frame.camera.rotation * Vec3(0, 1, 0);
    gl::Uniform3fv(particles_.right, 1, &right.x);
    gl::Uniform3fv(particles_.up, 1, &camUp.x);
    Stream(particleVbo_, particleCapacity_, frame.particles.data(), frame.particles.size() * sizeof(ParticleInstance));
    gl::BindVertexArray(particleVao_);
    gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame.particles.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<std::int64_t>(frame.particles.size()) * 2;
  }
  // Uniforms stay with their program, so the values set for the opaque pass still hold.
  gl::UseProgram(lit_.id);
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, shadowTexture_);
  DrawBatches(frame.batches, false, true);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);
  gl::UseProgram(0);
}

}  // namespace platform
