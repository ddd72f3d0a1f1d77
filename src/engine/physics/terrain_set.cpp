/*
 * Keeps references to a world's live terrain colliders and answers height questions by asking each
 * in turn. A search fills the list; later queries use it as it stands, so colliders that appear
 * afterwards are not seen until the next search.
 */
#include "engine/physics/terrain_set.h"

#include <algorithm>
#include <limits>

#include "engine/core/component_cast.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/terrain_height.h"

namespace engine {

void TerrainSet::search(World& world) {
    terrains_.clear();
    float base = 0.0f;
    // The base height is discarded here; the call only tells whether the collider is a terrain.
    for (Component* c : world.components())
        if (auto* collider = component_as<Collider>(c))
            if (collider->is_live() && !collider->is_trigger && terrain_base(*collider, base))
                terrains_.emplace_back(collider);
}

bool TerrainSet::lost() const {
    return std::any_of(terrains_.begin(), terrains_.end(),
                       [](const Ref<Collider>& t) { return !t || !t->is_live(); });
}

float TerrainSet::lowest_base() const {
    float lowest = std::numeric_limits<float>::max();
    for (const auto& t : terrains_)
        if (float base = 0.0f; t && terrain_base(*t, base)) lowest = std::min(lowest, base);
    return lowest;
}

bool TerrainSet::ground_under(glm::vec3 at, float& height) const {
    bool over = false;
    for (const auto& t : terrains_) {
        float h = 0.0f;
        if (const Collider* c = t.get(); c && terrain_height(*c, at, h)) {
            // The first hit replaces whatever the caller passed in, so ground below zero is
            // reported correctly.
            height = over ? std::max(height, h) : h;
            over = true;
        }
    }
    return over;
}

} // namespace engine
