#include "progress/keys.h"

#include "engine/core/error.h"

namespace progress {

std::string gun_key(int index) {
    // "gun-1" would be a key no save has ever held: better to stop the caller than to write it.
    if (index < 0) throw engine::EngineError("gun_key: negative gun index " + std::to_string(index));
    return "gun" + std::to_string(index);
}

} // namespace progress
