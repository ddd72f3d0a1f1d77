#include "engine/scene/content_check.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene.h"

namespace engine {

int check_content(World& world, std::ostream& out) {
    std::vector<std::string> errors;
    const std::filesystem::path dir = world.scenes().content_dir();

    // A broken asset file still registers its good entries, so the scenes below report only
    // their own problems rather than every reference to an asset that was fine.
    world.assets().load(dir / "assets.json", errors);

    int scenes_read = 0;
    if (world.scenes().load_build_list(errors)) {
        for (const std::string& name : world.scenes().build_list()) {
            // Each scene is built and dropped at once; none is entered, so no callback runs.
            if (world.scenes().read_scene(name, errors)) ++scenes_read;
        }
    }

    for (const std::string& e : errors)
        out << e << '\n';
    if (errors.empty()) {
        out << "content ok: " << scenes_read << (scenes_read == 1 ? " scene" : " scenes") << '\n';
        return 0;
    }
    out << "content: " << errors.size() << (errors.size() == 1 ? " error" : " errors") << '\n';
    return 1;
}

} // namespace engine
