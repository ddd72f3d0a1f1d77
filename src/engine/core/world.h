#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/contact_event.h"
#include "engine/core/frame_services.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"

namespace engine {

// The services a component reaches through its world. The core names them only; a file that
// uses one includes its header (engine/runtime/world_services.h has them all).
class Application;
class AssetRegistry;
class AudioOut;
class Input;
class PhysicsWorld;
class Prefs;
class Renderer;
class SceneManager;
class UiSystem;
struct Services;
class WorldServices;

/// What holds the application paused. Each reason holds the pause until it is lifted, so a
/// window that comes back while a full-screen ad still covers the game stays paused.
enum class PauseReason : unsigned {
    /// Window minimised or unfocused, the phone's background event, the script's `app pause`.
    background = 1,
    /// Something of the platform covers the game, as a phone's ad activity does.
    covered = 2,
};

/// The runtime: the objects of the active scene and the keep-alive ones and the frame loop, with
/// every service a component reaches. The core part here runs the objects, their routines and time
/// and the frame's order; the services belong to engine/runtime/world_services.h, which defines
/// their accessors and the constructor.
class World {
  public:
    /// Takes the backends and builds the services on them (engine/runtime/world_services.cpp).
    explicit World(Services services);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Registry& registry() { return registry_; }
    Time& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }

    // The services, each usable where its header is included.
    AssetRegistry& assets();
    SceneManager& scenes();
    Prefs& prefs();
    Application& application();
    Input& input();
    UiSystem& ui();
    AudioOut& audio();
    Renderer& renderer();
    PhysicsWorld& physics();

    /// The global listener volume (0 to 1), handed to the audio device at once.
    float listener_volume() const;
    void set_listener_volume(float volume);

    /// The scene being played (an empty one before the first load).
    Scene& active_scene() { return *active_; }
    /// The objects that survive scene loads.
    Scene& keep_alive_scene() { return keep_alive_; }
    RenderSettings& render_settings() { return active_->render_settings; }

    /// Creates an object in the active scene (or under `parent`), active and live at once.
    GameObject& create_object(std::string name, GameObject* parent = nullptr);
    /// Destroys the object and its children at the end of the frame.
    void destroy(GameObject& object);
    /// Destroys one component at the end of the frame (not a transform).
    void destroy(Component& component);
    /// Keeps the object's whole tree alive across scene loads.
    void dont_destroy_on_load(GameObject& object);

    /// Runs one frame of `unscaled_dt` real seconds, in the order of the runtime contract.
    void frame(double unscaled_dt);
    /// One fixed step as a frame runs it: the fixed updates of the components that have one, the
    /// physics step, then its contacts (public so a benchmark can time the step alone).
    void fixed_step();
    /// The application went to the background or came back.
    void application_pause(bool paused) { set_paused(PauseReason::background, paused); }
    /// Holds or lifts one reason for the pause. The live components hear the pause when the first
    /// reason arrives and the resume when the last one goes. While paused no frame of the world
    /// runs (no updates, fixed steps, routines, delayed calls or scene loads) and game time stands
    /// still; the platform layer (components that run while paused, their canvases' pointers,
    /// drawing, the end-of-frame destroys) goes on.
    void set_paused(PauseReason reason, bool paused);
    /// True while any reason holds the application paused.
    bool paused() const { return pause_reasons_ != 0; }
    /// Asks the frame loop to stop after this frame.
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    /// Flushes the store and tells the components the run is over (the last frame ran).
    void shutdown();

    /// Delivers a contact with the next physics step, as the physics would.
    void inject_contact(ContactEvent contact) { injected_contacts_.push_back(std::move(contact)); }
    /// Delivers a contact's enter callbacks now, to both objects' live components (scripts use
    /// this so the next command already sees the effect).
    void deliver_contact(const ContactEvent& contact) { dispatch_contact(contact); }

    /// Every component in load order (keep-alive ones first); entries may be nullptr.
    const std::vector<Component*>& components() const { return components_; }
    /// Changes whenever a component comes to life, stops or leaves the lists, so a service that
    /// keeps its own list of some components (the canvases, the mesh renderers) rebuilds it only
    /// then, not every frame.
    uint64_t live_version() const { return live_version_; }
    /// Every object in load order; entries may be nullptr.
    const std::vector<GameObject*>& objects() const { return objects_; }
    /// The first object active in the hierarchy with that tag, or nullptr.
    GameObject* find_with_tag(std::string_view tag) const;
    /// Every object active in the hierarchy with that tag.
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    /// The object at that path in the active scene, else among the keep-alive ones.
    GameObject* find(std::string_view path) const;
    /// The first live component of type T in load order, or nullptr.
    template <class T> T* find_component() const {
        for (Component* c : components_)
            if (c && c->is_live())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    /// Brings a loaded scene to life in place of the current one (end of frame, or at launch).
    void replace_scene(std::unique_ptr<Scene> scene);

    // Called by GameObject and Component; not for game code.
    void register_object(GameObject& object);
    void register_component(Component& component);
    void refresh_activation(GameObject& object);
    void refresh_live(Component& component);
    /// An object built under a parent already in the frame (a part of the scene read after the
    /// scene came to life) joins the frame, active as its parents are. Nothing while its parent
    /// is not in the frame (a scene only being checked).
    void bring_in(GameObject& object);

  private:
    /// Builds the core, then the services on it (they may keep a reference to this world).
    template <class Make> World(Make make_services, int) : active_(std::make_unique<Scene>()) {
        keep_alive_.name = "DontDestroyOnLoad";
        services_ = make_services(*this);
    }
    /// The service-owning part (defined beside the accessors).
    WorldServices& services();
    const WorldServices& services() const;
    void enter(GameObject& object);
    /// A frame while paused: only the platform layer runs.
    void paused_frame();
    void dispatch_contact(const ContactEvent& contact);
    /// Frame step 7; a requested scene load waits while the frame ran paused.
    void end_of_frame(bool paused);
    void destroy_now(GameObject& object);
    void destroy_component_now(Component& component);
    /// Appends to the component or object list, noting the place in the item.
    template <class T> void add_to_list(std::vector<T*>& list, T& item);
    /// Clears the item's entry (if it has one); compact() drops it.
    template <class T> void take_from_list(std::vector<T*>& list, T& item);
    void compact();
    /// The live components in load order, rebuilt only after something came to life or stopped.
    /// A pass over it sees the components live when it began; later ones join the next pass.
    const std::vector<Component*>& live_list();
    /// Starts the live components not yet started (of the platform layer only, while paused).
    void start_pending(bool platform_only);
    /// Runs `hook` on every live, started component whose class has that hook (`idle_bit` not
    /// learnt), each inside the guard.
    template <class F> void for_each_started(const char* callback, unsigned char idle_bit, F hook) {
        const std::vector<Component*>& hooked = hooked_list(idle_bit);
        bool learnt = false;
        for (size_t i = 0, n = hooked.size(); i < n; ++i) {
            Component* c = hooked[i];
            if (!c->live_ || !c->started_ || (c->idle_hooks_ & idle_bit)) continue;
            guarded(c, callback, [&] { hook(*c); });
            learnt = learnt || (c->idle_hooks_ & idle_bit);
        }
        // Those that turned out to leave the hook to the base drop out of the next pass.
        if (learnt) hooked_stale_ |= idle_bit;
    }
    /// The live components that may have the hook of `idle_bit`, in load order: a scene of props
    /// costs a pass nothing, not even a visit to each.
    const std::vector<Component*>& hooked_list(unsigned char idle_bit);

    Registry registry_;
    /// Declared before the objects' members, so it goes after them (components may hold handles
    /// into the services until they are gone).
    std::unique_ptr<FrameServices> services_;
    Time time_;
    Scheduler scheduler_{time_};
    std::unique_ptr<Scene> active_;
    Scene keep_alive_;
    std::vector<Component*> components_;
    std::vector<Component*> live_;
    bool live_dirty_ = true;
    uint64_t live_version_ = 0;
    /// The live set changed: the live list needs rebuilding and live_version() moves on.
    void live_changed() {
        live_dirty_ = true;
        ++live_version_;
    }
    /// The components that came to life and have not started, so a frame's start pass visits
    /// only them; a destroyed one reads as empty.
    std::vector<Ref<Component>> unstarted_;
    /// The live list filtered for each per-frame hook (update, fixed update, late update).
    std::array<std::vector<Component*>, 3> hooked_;
    /// Hooks whose filtered list needs rebuilding, as idle bits.
    unsigned char hooked_stale_ = 0xff;
    std::vector<GameObject*> objects_;
    /// The roots of the scene being unloaded. It keeps its capacity from one unload to the next,
    /// so the largest scene's list is the only one the world holds on to.
    std::vector<std::unique_ptr<GameObject>> unload_roots_;
    std::vector<Ref<GameObject>> pending_destroy_;
    std::vector<Ref<Component>> pending_component_destroy_;
    std::vector<ContactEvent> contacts_;
    std::vector<ContactEvent> injected_contacts_;
    double fixed_accumulator_ = 0.0;
    bool quit_requested_ = false;
    bool needs_compact_ = false;
    /// PauseReason bits now holding the pause.
    unsigned pause_reasons_ = 0;
};

/// Most fixed steps one frame may run; beyond that the game slows down instead.
inline constexpr int max_fixed_steps = 8;

} // namespace engine
