/*
 * Turns requests to change the scene into one switch at a time. The load calls check the name or
 * index against the build list and queue a request, and process() later works the queue off;
 * load_now skips the queue. An asynchronous request is read in one call of process() and goes live
 * in a later one, while a plain request is read inside activate(), which both paths end in. A
 * scene that fails to load leaves the current one running.
 */
#include "engine/scene/scene_manager.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/app/prefs.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace engine {

bool SceneManager::load_build_list(std::vector<std::string>& errors) {
    const auto file = content_dir_ / "build_list.json";
    std::ifstream in(file);
    if (!in) {
        errors.push_back(file.string() + ": cannot be read");
        return false;
    }
    // With exceptions turned off, broken JSON comes back as a discarded value. The checks below
    // run in this order so that "scenes" is looked up only in a real object.
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded() || !data.is_object() || !data.contains("scenes") || !data["scenes"].is_array()) {
        errors.push_back(file.string() + ": expected { \"scenes\": [names] }");
        return false;
    }
    // Names gather in a local list first, so one bad entry leaves the build list as it was.
    std::vector<std::string> names;
    for (const auto& n : data["scenes"]) {
        if (!n.is_string()) {
            errors.push_back(file.string() + ": every scene name must be a text");
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    build_list_ = std::move(names);
    return true;
}

// The first match wins, so a name listed twice answers with its lower index.
int SceneManager::build_index_of(std::string_view name) const {
    for (size_t i = 0; i < build_list_.size(); ++i)
        if (build_list_[i] == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::check_known(std::string_view name) const {
    if (build_index_of(name) >= 0) return true;
    log_error("Scene '" + std::string(name) + "' cannot be loaded: it is not in the build list");
    return false;
}

void SceneManager::load(std::string_view name) {
    if (!check_known(name)) return;
    // A request without an operation is a plain load: nobody waits on it, and process() does not
    // read its scene ahead.
    pending_.push_back({std::string(name), nullptr, nullptr});
}

void SceneManager::load(int build_index) {
    if (build_index < 0 || build_index >= static_cast<int>(build_list_.size())) {
        log_error("Scene with build index " + std::to_string(build_index) +
                  " cannot be loaded: the build list has " + std::to_string(build_list_.size()) + " scenes");
        return;
    }
    pending_.push_back({build_list_[static_cast<size_t>(build_index)], nullptr, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::load_async(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!check_known(name)) {
        // The caller gets an operation that has already failed, not a null pointer. It is never
        // queued, so process() will not touch it.
        operation->failed = true;
        return operation;
    }
    pending_.push_back({std::string(name), operation, nullptr});
    return operation;
}

std::filesystem::path SceneManager::scene_file(std::string_view name) const {
    return content_dir_ / "scenes" / (std::string(name) + ".json");
}

std::unique_ptr<Scene> SceneManager::read_scene(std::string_view name, std::vector<std::string>& errors) {
    world_.prefs().flush_pending();
    auto scene = load_scene_file(world_, scene_file(name), errors);
    if (scene) {
        scene->name = std::string(name);
        // An index of -1 marks a scene read by name that the build list does not hold.
        scene->build_index = build_index_of(name);
    }
    return scene;
}

bool SceneManager::load_now(std::string_view name) {
    if (!check_known(name)) return false;
    // Requests already queued stay queued, so the next process() still carries them out.
    Request request{std::string(name), nullptr, nullptr};
    return activate(request);
}

bool SceneManager::activate(Request& request) {
    // Only an asynchronous request arrives with a scene already built; any other is read here,
    // within the same call.
    std::unique_ptr<Scene> scene = std::move(request.prepared);
    if (!scene) {
        std::vector<std::string> errors;
        scene = read_scene(request.name, errors);
        for (const auto& e : errors) log_error(e);
        if (!scene) {
            log_error("Scene '" + request.name + "' was not loaded; the current scene goes on");
            if (request.operation) request.operation->failed = true;
            return false;
        }
    }
    // Progress written before the switch must be on disk even if the new scene crashes.
    world_.prefs().flush();
    world_.replace_scene(std::move(scene));
    fresh_scene_ = true;
    // One line a switch: what a player went through reads from the log (and a page's console).
    log_info("Scene '" + request.name + "' is live");
    if (request.operation) {
        request.operation->progress = 1.0f;
        request.operation->is_done = true;
    }
    return true;
}

void SceneManager::process() {
    if (pending_.empty()) return;
    // Asynchronous loads read the scene at the end of the frame they were asked in and come to
    // life one frame later, so a loading screen sees progress move before the switch.
    for (auto& request : pending_) {
        // Reading sets progress to 0.9 even on failure, so this condition holds once per request
        // and a broken file is not read again.
        if (request.operation && !request.prepared && request.operation->progress < 0.9f) {
            std::vector<std::string> errors;
            request.prepared = read_scene(request.name, errors);
            for (const auto& e : errors) log_error(e);
            if (!request.prepared) {
                log_error("Scene '" + request.name + "' was not loaded; the current scene goes on");
                request.operation->failed = true;
            }
            request.operation->progress = 0.9f;
            // One read per call: with two asynchronous requests queued, the first two calls read
            // and the third switches.
            return;
        }
    }
    // The last request of the frame wins, as each load replaces the one before; an earlier
    // asynchronous one will never come to life, so its waiter must hear that now.
    Request request = std::move(pending_.back());
    pending_.pop_back();
    for (auto& superseded : pending_)
        if (superseded.operation) superseded.operation->failed = true;
    // The queue is emptied before activate(), so a load asked for during the switch is kept for
    // the next call.
    pending_.clear();
    // A failed request has no prepared scene, and activate() would try to read its file a second
    // time.
    if (request.operation && request.operation->failed) return;
    activate(request);
}

const std::string& SceneManager::active_scene_name() const { return world_.active_scene().name; }

int SceneManager::active_build_index() const { return world_.active_scene().build_index; }

} // namespace engine
