#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "backends/sdl_gl/gpu_mesh.h"
#include "backends/sdl_gl/instance_data.h"
#include "backends/sdl_gl/mark_renderer.h"
#include "backends/sdl_gl/particle_renderer.h"
#include "backends/sdl_gl/shader_program.h"
#include "backends/sdl_gl/shader_sources.h"
#include "backends/sdl_gl/shadow_caster_poses.h"
#include "backends/sdl_gl/shadow_map.h"
#include "backends/sdl_gl/water_surface.h"

namespace engine {
class World;
class Mesh;
class Material;
class Camera;
class Light;
class MeshRenderer;
struct RenderSettings;
} // namespace engine

namespace sdl_gl {

class TextureCache;

/// What the last frame drew, for the overlay and the benchmark.
struct SceneStats {
    /// Draw calls of the colour pass.
    int draw_calls = 0;
    /// Objects drawn.
    int objects = 0;
    /// Triangles drawn.
    size_t triangles = 0;
    /// Whether the shadow map was redrawn.
    bool shadow_pass = false;
    /// The particles' and the weather's draws.
    ParticleStats particles;
};

/// The 3D part of a frame: the highest live camera's view of every live MeshRenderer, under the
/// sky, the sun (with its shadow map), the local lights and the fog of the scene's settings.
/// Renderers sharing a mesh and a material are drawn in one instanced call, so thousands of
/// objects cost a few dozen calls.
class SceneRenderer {
  public:
    /// Compiles the programs; throws std::runtime_error when a shader fails.
    explicit SceneRenderer(TextureCache& textures);
    /// Frees the GPU meshes.
    ~SceneRenderer();

    /// Draws into the bound framebuffer of that size (the caller binds it).
    void render(engine::World& world, glm::ivec2 size, unsigned framebuffer);
    /// Turns the sun's shadow map on or off.
    void set_shadows(bool on) { shadows_ = on; }
    /// Hands the driver what is drawn so far after every `draws` draw calls (0: never). A
    /// threaded software rasteriser shades only what it was handed, so the first batches are
    /// shaded while the rest are still being set up; a tiling GPU would pay for each hand-over.
    void set_flush_every(int draws) { flush_every_ = draws; }
    /// What the last frame drew.
    const SceneStats& stats() const { return stats_; }

  private:
    /// One renderer's draw.
    struct Item {
        /// The uploaded shape.
        const GpuMesh* mesh;
        /// Its look.
        const engine::Material* material;
        /// The frame's local lights that reach it, one bit a slot.
        uint32_t lights;
        /// What its program computes (shaders::surface_feature bits).
        unsigned features;
        /// Distance to the camera, squared (transparent ones sort by it).
        float distance;
        /// Distance from the camera to the nearest point of its bounding box (opaque ones sort by it).
        float nearest;
        /// A road: drawn ahead of the ground it lies on, so the ground under it is never shaded.
        bool overlay;
        /// Its bounding sphere in the world.
        glm::vec3 centre;
        float radius;
        /// Its matrices.
        InstanceData instance;
    };
    /// A run of items drawn in one call.
    struct Batch {
        /// The shape.
        const GpuMesh* mesh;
        /// The look (null in the depth pass).
        const engine::Material* material;
        /// The lights that reach its items, one bit a slot.
        uint32_t lights;
        /// What its program computes.
        unsigned features;
        /// Byte offset of its first instance in the instance buffer.
        size_t offset;
        /// Instances in it.
        int count;
        /// The nearest of its items' distances.
        float nearest;
        /// Its items lie on the ground (Item::overlay).
        bool overlay;
    };
    struct Frame;
    /// The uploaded pieces of a mesh asset at a detail level (0 near, 1 far): one, or a
    /// ground-sized mesh's tiles; rebuilt when its parameters changed.
    const std::vector<std::unique_ptr<GpuMesh>>& mesh_for(const engine::Mesh& mesh, int detail);
    /// Finds the camera, the lights and the mesh renderers.
    void collect(engine::World& world, Frame& f);
    /// The camera's matrices for a target of that size.
    void look_through_camera(Frame& f, glm::ivec2 size) const;
    /// Re-aims the shadow map when the view or the sun moved enough.
    void aim_shadows(Frame& f);
    /// Keeps the lights in view, nearest first, as many as the shader takes.
    void choose_lights(Frame& f) const;
    /// The items to draw and to cast, culled, each with its detail level and lights.
    void gather(Frame& f, glm::ivec2 size);
    /// What an item's program must compute: its material's lighting and blend, its lamps, the
    /// scene's fog and grade, and the sun's shadows if it takes them.
    static unsigned features_of(const Frame& f, const engine::MeshRenderer& mr, uint32_t lights);
    /// Takes the shadow lookups away from items no caster's shadow can reach or the map misses.
    void mark_shadow_receivers(Frame& f) const;
    /// The chosen lights whose reach touches a sphere, one bit a slot.
    static uint32_t lights_reaching(const Frame& f, const glm::vec3& centre, float radius);
    /// Orders the items into batches, decides on the shadow pass and uploads the instances.
    void batch(Frame& f);
    /// The depth pass into the shadow map.
    void draw_shadows(const Frame& f);
    /// The surface program with those features, built on first use, in use and holding this
    /// frame's shared uniforms.
    ShaderProgram& surface_program(const Frame& f, unsigned features);
    /// The uniforms every batch of a frame shares.
    void set_frame_uniforms(ShaderProgram& surface, const Frame& f);
    /// The lights of `mask` into a light program's slots.
    void upload_lights(ShaderProgram& surface, const Frame& f, uint32_t mask);
    /// Groups consecutive items of one key into batches, appending their instances.
    void build_batches(const std::vector<Item>& items, std::vector<Batch>& out);
    /// Draws the batches, each with the program its lights ask for.
    void draw_batches(const Frame& f, const std::vector<Batch>& batches);
    /// How the frame's particles are seen and lit.
    static ParticleView particle_view(const Frame& f, engine::World& world, glm::ivec2 size);
    /// The sky where nothing was drawn.
    void draw_sky(const Frame& f, const glm::vec3& sky_color);
    /// What the water takes from this frame.
    WaterLight water_light(const Frame& f, engine::World& world) const;
    /// Binds a material's second texture and sets its height and slope ramps, or switches it off.
    void set_blend(ShaderProgram& surface, const engine::Material& material);

    /// Material textures.
    TextureCache& textures_;
    /// Lit, unlit and transparent surfaces, one program per feature set.
    std::array<std::unique_ptr<ShaderProgram>, shaders::surface_variants> surfaces_;
    /// The programs whose shared uniforms this frame has set, one bit a feature set.
    uint64_t frame_programs_ = 0;
    /// The lights each light program holds this frame.
    std::array<std::optional<uint32_t>, shaders::surface_variants> lights_uploaded_;
    /// The depth pass.
    std::unique_ptr<ShaderProgram> depth_;
    /// The sky.
    std::unique_ptr<ShaderProgram> sky_;
    /// The night sky, with stars.
    std::unique_ptr<ShaderProgram> starry_sky_;
    /// The sun's shadow target.
    std::unique_ptr<ShadowMap> shadow_map_;
    /// The water and ice of the transparent pass.
    WaterSurface water_;
    /// An empty vertex array for the sky's generated triangle.
    unsigned sky_vao_ = 0;
    /// Per-instance matrices of the frame.
    unsigned instance_buffer_ = 0;
    /// Uploaded meshes by asset, with the parameters they were built from.
    struct CachedMesh {
        /// Parameters at build time, to notice a change.
        std::vector<float> key;
        /// The GPU copy, in tiles for a ground-sized mesh.
        std::vector<std::unique_ptr<GpuMesh>> pieces;
    };
    /// Uploaded meshes by asset.
    std::map<std::pair<const engine::Mesh*, int>, CachedMesh> meshes_;
    /// This frame's instances, in batch order.
    std::vector<InstanceData> instances_;
    /// The world's live cameras, lights and mesh renderers in load order, listed again only when
    /// its live set changed (World::live_version), not every frame from its every component.
    struct Listed {
        const engine::World* world = nullptr;
        uint64_t version = 0;
        std::vector<const engine::Camera*> cameras;
        std::vector<const engine::Light*> lights;
        std::vector<const engine::MeshRenderer*> renderers;
    } listed_;
    /// Whether the sun casts shadows.
    bool shadows_ = true;
    /// Draw calls between hand-overs to the driver; 0 for none.
    int flush_every_ = 0;
    /// Whether the shadow map holds last frame's sun shadows.
    bool shadow_fresh_ = false;
    /// The sun direction the map was drawn for.
    glm::vec3 shadow_sun_dir_{0.0f};
    /// The point the map is centred on.
    glm::vec3 shadow_focus_{0.0f};
    /// Where the casters stood when the map was drawn.
    ShadowCasterPoses shadow_casters_;
    /// This frame's casters, reused from frame to frame.
    std::vector<CasterPose> caster_poses_;
    /// Frames with casters in motion, to redraw the map every other one.
    unsigned shadow_frame_ = 0;
    /// The wheels' tracks on the ground.
    MarkRenderer marks_;
    /// The last frame's figures.
    SceneStats stats_;
    /// Dust, spray and the weather, over the surfaces.
    ParticleRenderer particles_;
};

} // namespace sdl_gl
