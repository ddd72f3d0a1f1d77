#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

World::~World() {
    // Objects go before the services their components may still hold handles into.
    active_.reset();
    keep_alive_.roots.clear();
}

GameObject& World::create_object(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    if (parent) {
        object.parent_ = parent;
        object.scene_ = parent->scene_;
        parent->children_.push_back(std::move(owned));
    } else {
        active_->adopt(std::move(owned));
    }
    if (!parent || parent->entered_) {
        enter(object);
        refresh_activation(object);
    }
    return object;
}

void World::register_object(GameObject&) {
    // Objects join the frame only when their scene comes to life (enter); nothing to do before.
}

void World::register_component(Component& component) {
    if (component.object_->entered_) add_to_list(components_, component);
}

void World::enter(GameObject& object) {
    if (object.entered_) return;
    object.entered_ = true;
    add_to_list(objects_, object);
    for (auto& c : object.components_) add_to_list(components_, *c);
    for (size_t i = 0; i < object.children_.size(); ++i) enter(*object.children_[i]);
}

void World::bring_in(GameObject& object) {
    if (object.entered_ || !object.parent_ || !object.parent_->entered_) return;
    enter(object);
    refresh_activation(object);
}

void World::refresh_activation(GameObject& object) {
    if (!object.entered_) return;
    const bool parent_active = object.parent_ ? object.parent_->active_in_hierarchy_ : true;
    const bool active = object.active_self_ && parent_active;
    if (active != object.active_in_hierarchy_) {
        object.active_in_hierarchy_ = active;
        // Routines belong to an active object; deactivation ends them.
        if (!active)
            for (auto& c : object.components_) scheduler_.stop_all(*c);
        for (size_t i = 0; i < object.components_.size(); ++i) refresh_live(*object.components_[i]);
    }
    // Callbacks above may have changed the tree; walk it by index and re-read the flags.
    for (size_t i = 0; i < object.children_.size(); ++i) refresh_activation(*object.children_[i]);
}

void World::refresh_live(Component& c) {
    GameObject& object = *c.object_;
    if (!object.entered_) return;
    if (object.active_in_hierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        guarded(&c, "awake", [&] { c.awake(); });
    }
    const bool live = c.enabled_ && object.active_in_hierarchy_ && !c.destroying_;
    if (live == c.live_) return;
    c.live_ = live;
    live_changed();
    if (live && !c.started_ && !c.start_queued_) {
        c.start_queued_ = true;
        unstarted_.emplace_back(c);
    }
    if (live)
        guarded(&c, "on_enable", [&] { c.on_enable(); });
    else
        guarded(&c, "on_disable", [&] { c.on_disable(); });
}

void World::destroy(GameObject& object) {
    if (object.destroying_) return;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    pending_destroy_.push_back(Ref<GameObject>(object));
}

void World::destroy(Component& component) {
    if (&component == &component.game_object().transform())
        throw EngineError("a transform goes only with its object");
    pending_component_destroy_.push_back(Ref<Component>(component));
}

void World::dont_destroy_on_load(GameObject& object) {
    GameObject& root = object.root();
    if (root.scene_ == &keep_alive_) return;
    Scene* from = root.scene_;
    if (!from) return;
    for (auto it = from->roots.begin(); it != from->roots.end(); ++it) {
        if (it->get() != &root) continue;
        std::unique_ptr<GameObject> owned = std::move(*it);
        from->roots.erase(it);
        keep_alive_.adopt(std::move(owned));
        // Every object below now belongs to the keep-alive scene.
        std::vector<GameObject*> stack{&root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->scene_ = &keep_alive_;
            for (auto& c : o->children_) stack.push_back(c.get());
        }
        return;
    }
}

void World::frame(double unscaled_dt) {
    Log::get().next_frame();
    const double dt = time_.begin_frame(unscaled_dt);
    // Decided once a frame: a pause that arrives mid-frame (a full-screen ad shown by an update)
    // lets the rest of this frame finish, as a phone's pause arrives between frames.
    if (time_.paused()) {
        paused_frame();
        return;
    }

    // 1. Input and UI pointer events.
    services_->process_input();

    // 2. Fixed steps from the accumulator; past the cap the backlog is dropped so a long frame
    // slows the game rather than piling up steps.
    fixed_accumulator_ += dt;
    const double step = time_.fixed_delta_time();
    int steps = 0;
    while (fixed_accumulator_ + time_epsilon >= step) {
        if (steps == max_fixed_steps) {
            fixed_accumulator_ = 0;
            break;
        }
        fixed_accumulator_ -= step;
        ++steps;
        fixed_step();
    }

    // 3. start for live components not yet started, then update, in load order.
    start_pending(false);
    for_each_started("update", Component::idle_update, [](Component& c) { c.update(); });

    // 4. Delayed calls, then routines.
    scheduler_.run_due();

    // 5. late_update.
    for_each_started("late_update", Component::idle_late_update, [](Component& c) { c.late_update(); });

    // 6. Render.
    services_->render();

    // 7. End of frame.
    end_of_frame(false);
}

void World::paused_frame() {
    // The platform layer goes on: its overlay takes pointers, its queue drains (a close button
    // can end the pause), and the last frame is drawn with the overlay over it.
    services_->process_input();
    start_pending(true);
    for_each_started("update", Component::idle_update, [](Component& c) {
        if (c.runs_while_paused()) c.update();
    });
    services_->render();
    end_of_frame(true);
}

void World::start_pending(bool platform_only) {
    // A start may bring more components to life; they start too before any update runs.
    while (!unstarted_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(unstarted_);
        std::erase_if(batch, [](const Ref<Component>& c) { return !c.get(); });
        // In load order, whatever order they came to life in.
        auto by_slot = [](const Ref<Component>& a, const Ref<Component>& b) {
            return a.get()->world_slot_ < b.get()->world_slot_;
        };
        if (!std::is_sorted(batch.begin(), batch.end(), by_slot)) std::sort(batch.begin(), batch.end(), by_slot);
        std::vector<Ref<Component>> waiting;
        bool started_any = false;
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.get();
            if (!c || c->started_ || !c->live_) {
                if (c) c->start_queued_ = false;
                continue;
            }
            if (platform_only && !c->runs_while_paused()) {
                waiting.push_back(ref);
                continue;
            }
            c->start_queued_ = false;
            c->started_ = true;
            started_any = true;
            guarded(c, "start", [&] { c->start(); });
        }
        // Those the pause holds back keep their place ahead of any that came to life meanwhile.
        waiting.insert(waiting.end(), std::make_move_iterator(unstarted_.begin()),
                       std::make_move_iterator(unstarted_.end()));
        unstarted_.swap(waiting);
        if (!started_any) break;
    }
}

const std::vector<Component*>& World::live_list() {
    if (live_dirty_) {
        live_.clear();
        for (Component* c : components_)
            if (c && c->live_) live_.push_back(c);
        live_dirty_ = false;
        hooked_stale_ = 0xff;
    }
    return live_;
}

const std::vector<Component*>& World::hooked_list(unsigned char idle_bit) {
    const std::vector<Component*>& live = live_list();
    const size_t k = idle_bit == Component::idle_update ? 0 : idle_bit == Component::idle_fixed_update ? 1 : 2;
    if (hooked_stale_ & idle_bit) {
        hooked_[k].clear();
        for (Component* c : live)
            if (!(c->idle_hooks_ & idle_bit)) hooked_[k].push_back(c);
        hooked_stale_ &= static_cast<unsigned char>(~idle_bit);
    }
    return hooked_[k];
}

void World::fixed_step() {
    for_each_started("fixed_update", Component::idle_fixed_update, [](Component& c) { c.fixed_update(); });
    contacts_.clear();
    services_->step_physics(time_.fixed_delta_time(), contacts_);
    for (auto& injected : injected_contacts_) contacts_.push_back(std::move(injected));
    injected_contacts_.clear();

    // One enter per pair and kind, however many contact points the step produced.
    std::vector<std::tuple<int, const void*, const void*>> seen;
    for (const ContactEvent& contact : contacts_) {
        const void* a = contact.a.get();
        const void* b = contact.b.get();
        if (!a || !b) continue;
        if (b < a) std::swap(a, b);
        auto key = std::make_tuple(static_cast<int>(contact.kind), a, b);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        dispatch_contact(contact);
    }
}

void World::dispatch_contact(const ContactEvent& contact) {
    auto deliver = [&](const Ref<GameObject>& self, const Ref<GameObject>& other) {
        GameObject* s = self.get();
        GameObject* o = other.get();
        if (!s || !o || !s->active_in_hierarchy_ || !o->active_in_hierarchy_) return;
        for (size_t i = 0; i < s->components_.size(); ++i) {
            Component* c = s->components_[i].get();
            if (!c->live_ || !other.get()) continue;
            if (contact.kind == ContactEvent::Kind::trigger) {
                guarded(c, "on_trigger_enter", [&] { c->on_trigger_enter(*other); });
            } else {
                Collision collision;
                collision.other = other;
                for (int k = 0; k < 3; ++k) {
                    collision.point[k] = contact.point[k];
                    collision.relative_velocity[k] = contact.relative_velocity[k];
                }
                guarded(c, "on_collision_enter", [&] { c->on_collision_enter(collision); });
            }
        }
    };
    deliver(contact.a, contact.b);
    deliver(contact.b, contact.a);
}

void World::end_of_frame(bool paused) {
    auto objects = std::move(pending_destroy_);
    pending_destroy_.clear();
    auto components = std::move(pending_component_destroy_);
    pending_component_destroy_.clear();
    for (auto& c : components)
        if (Component* comp = c.get()) destroy_component_now(*comp);
    for (auto& o : objects)
        if (GameObject* obj = o.get()) destroy_now(*obj);
    services_->end_frame(paused);
    if (needs_compact_) compact();
}

void World::destroy_component_now(Component& c) {
    c.destroying_ = true;
    refresh_live(c);
    if (c.awoken_) guarded(&c, "on_destroy", [&] { c.on_destroy(); });
    scheduler_.forget(c);
    auto& list = c.object_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            take_from_list(components_, c);
            list.erase(it);
            return;
        }
}

void World::destroy_now(GameObject& object) {
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (GameObject* o : tree) {
        o->destroying_ = true;
        for (auto& c : o->components_) {
            c->destroying_ = true;
            if (c->live_) {
                c->live_ = false;
                live_changed();
                guarded(c.get(), "on_disable", [&] { c->on_disable(); });
            }
        }
    }
    for (GameObject* o : tree) {
        for (auto& c : o->components_) {
            if (c->awoken_) guarded(c.get(), "on_destroy", [&] { c->on_destroy(); });
            scheduler_.forget(*c);
        }
    }
    // Clear the lists' entries only now: an on_destroy above may still look the tree up. The
    // components' own lists may have changed during the callbacks, so read them afresh.
    for (GameObject* o : tree) {
        for (auto& c : o->components_) take_from_list(components_, *c);
        take_from_list(objects_, *o);
    }

    // Releasing the owning pointer empties every handle into the tree. The search runs from the
    // back, where a scene being replaced keeps the root that goes next.
    auto release = [&](std::vector<std::unique_ptr<GameObject>>& owner) {
        for (auto it = owner.rbegin(); it != owner.rend(); ++it)
            if (it->get() == &object) {
                std::unique_ptr<GameObject> doomed = std::move(*it);
                owner.erase(std::next(it).base());
                return;
            }
    };
    if (object.parent_)
        release(object.parent_->children_);
    else if (object.scene_)
        release(object.scene_->roots);
}

template <class T> void World::add_to_list(std::vector<T*>& list, T& item) {
    item.world_slot_ = list.size();
    list.push_back(&item);
}

template <class T> void World::take_from_list(std::vector<T*>& list, T& item) {
    // An object that never entered the frame has no entry (and a stale slot number).
    if (item.world_slot_ < list.size() && list[item.world_slot_] == &item) {
        list[item.world_slot_] = nullptr;
        needs_compact_ = true;
    }
}

void World::compact() {
    live_changed();
    std::erase(components_, nullptr);
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->world_slot_ = i;
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->world_slot_ = i;
    needs_compact_ = false;
}

void World::replace_scene(std::unique_ptr<Scene> scene) {
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::move(scene);
    if (old) {
        // The roots go first to last; reversed, each one leaves from the back of the list, so the
        // whole scene goes in one pass over its objects. They wait in the world's own list, and
        // the scene's list is freed before the objects: a large block freed after many small ones
        // has the allocator merge every one of them there and then, long after they were touched.
        unload_roots_.assign(std::make_move_iterator(old->roots.rbegin()),
                             std::make_move_iterator(old->roots.rend()));
        old->roots.swap(unload_roots_);
        unload_roots_ = std::vector<std::unique_ptr<GameObject>>();
        while (!old->roots.empty()) destroy_now(*old->roots.back());
        unload_roots_.swap(old->roots);
        // The scene's components that never reached a frame leave the start queue with it, or a
        // world replacing scenes without frames in between would hold on to every one's handle.
        std::erase_if(unstarted_, [](const Ref<Component>& c) { return !c.get(); });
    }
    compact();
    for (auto& root : active_->roots) enter(*root);
    // Awake may move a root to the keep-alive scene (or destroy one), so walk a snapshot.
    std::vector<Ref<GameObject>> roots;
    for (auto& root : active_->roots) roots.emplace_back(root.get());
    for (const Ref<GameObject>& root : roots)
        if (GameObject* r = root.get()) refresh_activation(*r);
}

void World::set_paused(PauseReason reason, bool paused) {
    const bool was = this->paused();
    const auto bit = static_cast<unsigned>(reason);
    pause_reasons_ = paused ? pause_reasons_ | bit : pause_reasons_ & ~bit;
    const bool now = this->paused();
    if (now == was) return;
    time_.set_paused(now);
    const std::vector<Component*> live = live_list();
    for (Component* c : live)
        if (c->live_) guarded(c, "on_application_pause", [&] { c->on_application_pause(now); });
    services_->pause_changed(now);
}

void World::shutdown() { services_->shutdown(); }

GameObject* World::find_with_tag(std::string_view tag) const {
    for (GameObject* o : objects_)
        if (o && o->active_in_hierarchy_ && o->tag == tag) return o;
    return nullptr;
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : objects_)
        if (o && o->active_in_hierarchy_ && o->tag == tag) out.push_back(o);
    return out;
}

GameObject* World::find(std::string_view path) const {
    if (GameObject* o = active_->find(path)) return o;
    return keep_alive_.find(path);
}

} // namespace engine
