#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class World;
class Scene;

/// Progress of an asynchronous scene load: 0 to 0.9 while loading, done once the scene is live.
struct AsyncOperation {
    float progress = 0.0f;
    bool is_done = false;
    /// The load could not happen (unknown scene, broken file); is_done stays false.
    bool failed = false;
};

/// The build list and scene loads. A load replaces the current scene at the end of the frame.
class SceneManager {
  public:
    explicit SceneManager(World& world) : world_(world) {}

    /// The folder holding scenes/NAME.json and build_list.json.
    void set_content_dir(std::filesystem::path dir) { content_dir_ = std::move(dir); }
    const std::filesystem::path& content_dir() const { return content_dir_; }
    /// Reads build_list.json; false (with messages) when it is missing or malformed.
    bool load_build_list(std::vector<std::string>& errors);
    void set_build_list(std::vector<std::string> names) { build_list_ = std::move(names); }
    const std::vector<std::string>& build_list() const { return build_list_; }
    /// Position of a scene in the build list, or -1.
    int build_index_of(std::string_view name) const;
    /// The component type (by its registered name) that the screen of each named scene cannot run
    /// without; the content check fails a scene of the build list that lacks its own. Set by the game.
    void set_screen_components(std::map<std::string, std::string, std::less<>> needs) {
        screen_components_ = std::move(needs);
    }
    const std::map<std::string, std::string, std::less<>>& screen_components() const { return screen_components_; }

    /// Loads by name at the end of this frame; a name outside the build list logs an error.
    void load(std::string_view name);
    /// Loads by build index at the end of this frame; an index outside the list logs an error.
    void load(int build_index);
    /// Loads over the next frames, reporting progress.
    std::shared_ptr<AsyncOperation> load_async(std::string_view name);
    /// Loads at once, outside the frame (launch); false (logged) on failure.
    bool load_now(std::string_view name);

    /// Name and build index of the active scene.
    const std::string& active_scene_name() const;
    int active_build_index() const;

    /// Frame step 7: carries out a requested load.
    void process();
    /// True while a load is waiting for the end of the frame.
    bool load_pending() const { return !pending_.empty(); }
    /// True once after each scene switch: the new scene's first frame is still to be drawn.
    bool take_fresh_scene() { return std::exchange(fresh_scene_, false); }

    /// The file scene `name` is read from.
    std::filesystem::path scene_file(std::string_view name) const;
    /// Reads and builds a scene without bringing it to life; appends errors and returns nullptr on any.
    /// Pending progress is written first: a kill during a long read must not lose it.
    std::unique_ptr<Scene> read_scene(std::string_view name, std::vector<std::string>& errors);

  private:
    struct Request {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
        std::unique_ptr<Scene> prepared;
    };
    bool check_known(std::string_view name) const;
    bool activate(Request& request);

    World& world_;
    std::filesystem::path content_dir_;
    std::vector<std::string> build_list_;
    std::map<std::string, std::string, std::less<>> screen_components_;
    std::vector<Request> pending_;
    bool fresh_scene_ = false;
};

} // namespace engine
