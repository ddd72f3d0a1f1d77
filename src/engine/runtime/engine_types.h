#pragma once

namespace engine {

class Registry;

/// Makes the engine's own components known to scene data under their plain names ("Canvas",
/// "Rigidbody", ...). Transform is not among them: every object has one, set from "transform".
void register_engine_types(Registry& registry);

} // namespace engine
