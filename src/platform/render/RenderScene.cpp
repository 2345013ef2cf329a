/*
 * Turns the live scene into a RenderFrame in one walk over the game objects. Gather fixes the
 * camera, matrices and frustum first, because culling, depth sorting and ribbon facing read them
 * during the walk. The walk leaves matrices in scratch_ and one record per visible mesh in items_;
 * sorting those records then decides the order in which instances, colours and batches are
 * written. bounds_ and keep_ outlive a frame and are keyed by mesh address. AddLine reads the
 * frame's camera and appends to a list that Gather clears, so it has to follow Gather.
 */
#include "platform/render/RenderScene.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Interpolation.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {

// Undoes the camera's rotation and translation, then flips z in camera space. For an unrotated
// camera at the origin, a point at (0, 0, 5) becomes (0, 0, -5). The flip also reverses the
// winding of triangles on screen, which the GL backend's choice of front face relies on.
Mat4 ViewMatrix(const CameraPose& pose) {
  const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation);
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Mat4 ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
  if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;  // a minimised window
  const float fov = Clamp(fieldOfViewDegrees, 1.0f, 179.0f);
  const float n = nearClip > 1e-4f ? nearClip : 1e-4f;
  const float f = farClip > n * 1.001f ? farClip : n * 1.001f;
  return glm::perspective(glm::radians(fov), aspect, n, f);
}

// The sphere is centred on the bounding box and reaches the farthest vertex, so it holds the whole
// mesh without being the tightest fit. A cube of side 1 around the origin gives a radius of 0.866.
// An empty mesh gives a zero sphere.
MeshBounds BoundsOf(const Mesh& mesh) {
  if (mesh.vertices.empty()) return {};
  Vec3 lo = mesh.vertices[0], hi = mesh.vertices[0];
  for (const Vec3& v : mesh.vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  MeshBounds b;
  b.center = (lo + hi) * 0.5f;
  for (const Vec3& v : mesh.vertices) b.radius = std::max(b.radius, glm::length(v - b.center));
  return b;
}

// Reads the planes straight off the matrix: a point is inside when its clip x, y and z lie between
// -w and w, and each of those limits is a sum or difference of two rows. The order is left, right,
// bottom, top, near, far. Given a view-projection, the planes come out in world space.
Frustum Frustum::From(const Mat4& m) {
  Frustum f;
  const Mat4 t = glm::transpose(m);  // rows of m
  f.planes[0] = t[3] + t[0];
  f.planes[1] = t[3] - t[0];
  f.planes[2] = t[3] + t[1];
  f.planes[3] = t[3] - t[1];
  f.planes[4] = t[3] + t[2];
  f.planes[5] = t[3] - t[2];
  for (Vec4& p : f.planes) {
    // Dividing the whole plane by the length of its normal makes the dot product a true distance,
    // which Sees compares with a radius.
    const float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
  return f;
}

// Rejects a sphere that lies wholly behind one plane. Near a corner of the frustum a sphere can be
// outside and still pass, which costs a needless draw but loses nothing visible.
bool Frustum::Sees(Vec3 center, float radius) const {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
  return true;
}

namespace {

// The nearest node at or above `node` that carries a body: what the
// interpolation moves it with.
const Transform* BodyNode(const Transform& node) {
  for (const Transform* t = &node; t; t = t->Parent())
    if (t->Owner().GetComponent<Rigidbody>()) return t;
  return nullptr;
}

// The walk's callback captures nothing, so what it needs travels through a void pointer to this
// struct on Gather's stack. interpolation is null when the options turn it off.
struct Visit {
  RenderGatherer* self;
  RenderFrame* frame;
  const GatherOptions* options;
  RenderInterpolation* interpolation;
  Frustum frustum;
  std::vector<Mat4>* scratch;
  void (*mesh)(Visit&, const MeshFilter&, const MeshRenderer&, const Mat4&);
  void (*lines)(Visit&, const LineRenderer&, const Mat4&);
};

}  // namespace

void RenderGatherer::AddSegment(RenderFrame& frame, Vec3 a, Vec3 b, Vec3 sideA, Vec3 sideB, Vec4 colorA, Vec4 colorB,
                                float uA, float uB) {
  // Two triangles, 0-1-2 and 2-1-3, share the edge between corners 1 and 2. The six vertices join
  // no LineBatch here; a caller that wants a material has to record the range itself.
  const LineVertex v[4] = {{a - sideA, colorA, Vec2(uA, 0)},
                           {a + sideA, colorA, Vec2(uA, 1)},
                           {b - sideB, colorB, Vec2(uB, 0)},
                           {b + sideB, colorB, Vec2(uB, 1)}};
  auto& out = frame.lineTriangles;
  out.push_back(v[0]);
  out.push_back(v[1]);
  out.push_back(v[2]);
  out.push_back(v[2]);
  out.push_back(v[1]);
  out.push_back(v[3]);
}

void RenderGatherer::AddLine(RenderFrame& frame, Vec3 a, Vec3 b, float width, Vec4 colorA, Vec4 colorB) const {
  const Vec3 along = b - a;
  Vec3 side = glm::cross(along, a - frame.camera.position);
  const float len = glm::length(side);
  // The cross product vanishes for a line of no length and for one pointing straight at the
  // camera; neither has a side to widen, and the division below would blow up.
  if (len < 1e-9f) return;
  side *= 0.5f * width / len;
  AddSegment(frame, a, b, side, side, colorA, colorB, 0, 1);
}

void RenderGatherer::Gather(Engine& engine, const GatherOptions& options, RenderFrame& out) {
  out.instances.clear();
  out.colors.clear();
  out.batches.clear();
  out.shadowCasters.clear();
  out.lineTriangles.clear();
  out.lineBatches.clear();
  out.particles.clear();
  out.meshRenderers = 0;
  out.culled = 0;
  items_.clear();
  scratch_.clear();

  RenderInterpolation* interpolation = options.interpolate ? &engine.GetService<RenderInterpolation>() : nullptr;
  const Camera* camera = Camera::Main();
  out.hasCamera = camera != nullptr;
  if (camera) {
    out.camera = camera->Pose();
    out.nearClip = camera->nearClip;
    out.farClip = camera->farClip;
  } else {
    out.camera = CameraPose{};
  }
  if (interpolation) out.camera = interpolation->Camera(out.camera, options.alpha);
  out.view = ViewMatrix(out.camera);
  out.projection = ProjectionMatrix(out.camera.fieldOfView, options.aspect, out.nearClip, out.farClip);
  out.viewProjection = out.projection * out.view;

  Visit visit{this, &out, &options, interpolation, Frustum::From(out.viewProjection), &scratch_, nullptr, nullptr};
  visit.mesh = [](Visit& v, const MeshFilter& filter, const MeshRenderer& renderer, const Mat4& world) {
    RenderGatherer& g = *v.self;
    ++v.frame->meshRenderers;
    std::shared_ptr<const Mesh> mesh = filter.SharedMesh();
    if (!mesh || mesh->indices.empty()) return;
    // Bounds are worked out the first time a mesh is met. keep_ holds a share of the mesh so that
    // its address cannot pass to another mesh while the cached bounds exist. A mesh changed in
    // place would keep its old bounds.
    auto found = g.bounds_.find(mesh.get());
    if (found == g.bounds_.end()) {
      found = g.bounds_.emplace(mesh.get(), BoundsOf(*mesh)).first;
      g.keep_.emplace(mesh.get(), mesh);
    }
    const MeshBounds& b = found->second;
    const Vec3 center = Vec3(world * Vec4(b.center, 1));
    // The longest scaled axis stretches the radius: a scale of (1, 3, 1) turns 0.866 into 2.598.
    const float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    if (!v.frustum.Sees(center, b.radius * scale)) {
      ++v.frame->culled;
      return;
    }
    const Material& material =
        renderer.materials.empty() ? g.materials_.Default() : g.materials_.Get(renderer.materials.front());
    const float depth = glm::dot(center - v.frame->camera.position, v.frame->camera.rotation * Vec3(0, 0, 1));
    const bool plain = material.texture == ProceduralTexture::None;
    // Flat ground pieces (receivers only) draw top first: a lane line hides the
    // road under it, the road the ground, so the depth test spares their fill.
    const bool ground = !material.CastsShadows() && !material.Transparent();
    const float order = ground ? -center.y : depth;
    // The item stores the index its matrix is about to get, so the push to scratch_ must follow at
    // once.
    g.items_.push_back({mesh.get(), &material, plain ? nullptr : &material,
                        static_cast<std::uint32_t>(v.scratch->size()), order, material.Transparent(),
                        material.CastsShadows()});
    v.scratch->push_back(world);
  };
  visit.lines = [](Visit& v, const LineRenderer& line, const Mat4& world) {
    const std::size_t n = line.positions.size();
    if (n < 2) return;
    // Four points make three segments, or four when the loop closes; point wraps its index, so the
    // closing segment ends at the first point.
    const std::size_t segments = line.loop ? n : n - 1;
    auto point = [&](std::size_t i) {
      const Vec3 p = line.positions[i % n];
      return line.useWorldSpace ? p : Vec3(world * Vec4(p, 1));
    };
    float total = 0;
    for (std::size_t i = 0; i < segments; ++i) total += glm::length(point(i + 1) - point(i));
    const Material* material = line.material.empty() ? nullptr : &v.self->materials_.Get(line.material);
    // A procedural texture carries the material's colours; a file or no texture is tinted by it.
    Vec4 tint(1);
    if (material) {
      const bool tinted = material->texture == ProceduralTexture::None || material->texture == ProceduralTexture::File;
      tint = Vec4(tinted ? Vec3(material->color) : Vec3(1), material->Alpha());
    }
    const float tiling = material ? std::max(material->Float("_Tiling", 1.0f), 0.01f) : 1.0f;
    const Vec3 facing = glm::length(Vec3(world[2])) > 0 ? glm::normalize(Vec3(world[2])) : Vec3(0, 0, 1);
    // The side of the ribbon at point i: across the line, in the plane it faces.
    auto side = [&](Vec3 a, Vec3 b, float width) {
      const Vec3 normal = line.alignment == LineAlignment::TransformZ ? facing : a - v.frame->camera.position;
      Vec3 s = glm::cross(normal, b - a);
      const float len = glm::length(s);
      // A zero side marks a segment of no length or one seen end-on, and the loop below skips it.
      return len < 1e-9f ? Vec3(0) : s * (0.5f * width / len);
    };
    // Ten units of line in four segments, at point 1 after 2 units with a tiling of 0.5: Stretch
    // gives 0.2, Tile 4, DistributePerSegment 0.25 and RepeatPerSegment 1.
    auto u = [&](std::size_t i, float distance) {
      switch (line.textureMode) {
        case LineTextureMode::Stretch: return total > 0 ? distance / total : 0.0f;
        case LineTextureMode::Tile: return distance / tiling;
        case LineTextureMode::DistributePerSegment: return static_cast<float>(i) / static_cast<float>(segments);
        case LineTextureMode::RepeatPerSegment: return static_cast<float>(i);
      }
      return 0.0f;
    };
    const std::uint32_t first = static_cast<std::uint32_t>(v.frame->lineTriangles.size());
    float distance = 0;
    for (std::size_t i = 0; i < segments; ++i) {
      const float t0 = static_cast<float>(i) / static_cast<float>(segments);
      const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
      const Vec3 a = point(i), b = point(i + 1);
      const float length = glm::length(b - a);
      // The width is fixed within a segment, at its middle: from 1 to 0 over two segments it is
      // 0.75 and then 0.25, so a taper goes in steps.
      const float w = LerpUnclamped(line.startWidth, line.endWidth, 0.5f * (t0 + t1));
      const Vec3 s = side(a, b, w);
      if (s != Vec3(0))
        AddSegment(*v.frame, a, b, s, s, line.ColorAt(t0) * tint, line.ColorAt(t1) * tint, u(i, distance),
                   u(i + 1, distance + length));
      // Moves on even when the segment was skipped, which keeps the texture in place on those
      // after it.
      distance += length;
    }
    const std::uint32_t count = static_cast<std::uint32_t>(v.frame->lineTriangles.size()) - first;
    if (material && count > 0) v.frame->lineBatches.push_back({material, first, count});
  };

  find_detail::ForEachObject(
      [](GameObject& go, void* p) {
        if (!go.ActiveInHierarchy()) return false;
        Visit& v = *static_cast<Visit*>(p);
        const MeshFilter* filter = nullptr;
        const MeshRenderer* meshRenderer = nullptr;
        const LineRenderer* line = nullptr;
        const ParticleSystem* particles = nullptr;
        // When an object has several components of one kind, the last one counts, and a disabled
        // renderer counts as none. A filter is taken whether enabled or not.
        for (const auto& c : go.Components()) {
          Component* raw = c.get();
          if (auto* f = dynamic_cast<const MeshFilter*>(raw)) filter = f;
          else if (auto* r = dynamic_cast<const MeshRenderer*>(raw)) meshRenderer = r->Enabled() ? r : nullptr;
          else if (auto* l = dynamic_cast<const LineRenderer*>(raw)) line = l->Enabled() ? l : nullptr;
          else if (auto* s = dynamic_cast<const ParticleSystem*>(raw)) particles = s->Enabled() ? s : nullptr;
        }
        if (!meshRenderer && !line && !particles) return false;
        Mat4 world = go.Node().LocalToWorld();
        if (v.interpolation && (meshRenderer || line)) {
          if (const Transform* body = BodyNode(go.Node())) {
            v.interpolation->Track(*body);
            world = v.interpolation->Correction(*body, v.options->alpha) * world;
          }
        }
        if (meshRenderer && filter) v.mesh(v, *filter, *meshRenderer, world);
        if (line) v.lines(v, *line, world);
        if (particles) {
          for (const Particle& particle : particles->Particles())
            v.frame->particles.push_back({particles->WorldPosition(particle), particle.size, particle.color});
        }
        return false;
      },
      &visit);

  // Opaque: grouped by mesh, then by whether they cast shadows, then by
  // texture (plain colours together), each
  // group one instanced batch, nearest groups first (the depth test then
  // rejects what lies behind). Transparent: one batch each, farthest first.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent) return a.depth > b.depth;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.casts != b.casts) return a.casts;
    if (a.key != b.key) return a.key < b.key;
    return a.depth < b.depth;
  });
  for (const Item& item : items_) {
    // Needs equal items to be neighbours, as the sort leaves them. A red and a blue plain cube
    // share a batch with a count of 2, and a textured cube after them opens another. A plain batch
    // stores its first material, so plainness is tested by texture rather than by pointer.
    const bool extend = !item.transparent && !out.batches.empty() && !out.batches.back().transparent &&
                        out.batches.back().mesh.get() == item.mesh && out.batches.back().castsShadows == item.casts &&
                        (item.key ? out.batches.back().material == item.key
                                  : out.batches.back().material->texture == ProceduralTexture::None);
    if (extend) {
      ++out.batches.back().count;
    } else {
      DrawBatch b;
      b.mesh = keep_[item.mesh];
      b.material = item.material;
      b.first = static_cast<std::uint32_t>(out.instances.size());
      b.count = 1;
      b.transparent = item.transparent;
      b.castsShadows = item.casts && !item.transparent;
      b.depth = item.depth;
      out.batches.push_back(std::move(b));
    }
    // Copies the matrix from walk order into draw order. The colour pushed below must stay in
    // step, since both are read by the same instance index.
    out.instances.push_back(scratch_[item.instance]);
    // A procedural texture is made in the material's colours; a picture is tinted by them.
    const Material& m = *item.material;
    const bool tinted = m.texture == ProceduralTexture::None || m.texture == ProceduralTexture::File;
    out.colors.push_back(Vec4(tinted ? Vec3(m.color) : Vec3(1), m.Alpha()));
  }
  // The shadow map needs no colours: every casting instance of a mesh in one
  // call (they lie together in the instance list).
  for (const DrawBatch& b : out.batches) {
    if (b.transparent) break;
    if (!b.castsShadows) continue;
    DrawBatch* last = out.shadowCasters.empty() ? nullptr : &out.shadowCasters.back();
    // A plain batch at 0 with 3 instances and a textured one at 3 with 2 become one caster batch
    // at 0 with 5. This needs the batches still in instance order, so it must run before the sort
    // below.
    if (last && last->mesh == b.mesh && last->first + last->count == b.first) last->count += b.count;
    else out.shadowCasters.push_back(b);
  }
  const auto firstTransparent =
      std::find_if(out.batches.begin(), out.batches.end(), [](const DrawBatch& b) { return b.transparent; });
  // (std::stable_sort would take a buffer from the heap every frame.)
  // Casters (buildings, trees, people) before the ground they stand on, which
  // they hide in part.
  std::sort(out.batches.begin(), firstTransparent, [](const DrawBatch& a, const DrawBatch& b) {
    // Keeps view depths apart from the negated heights of ground pieces, which share the depth
    // field but not its meaning. Batches move here while the instances stay put, so first remains
    // valid.
    if (a.castsShadows != b.castsShadows) return a.castsShadows;
    return a.depth != b.depth ? a.depth < b.depth : a.first < b.first;
  });
}

}  // namespace platform
