#pragma once
#include <string>

namespace sdl_gl::shaders {

/// Water and ice: instanced like the surfaces, each mesh's height read as the depth of the water
/// there and the surface drawn flat at the mesh's origin.
extern const char* const water_vertex;
/// Moving water: waves in the normal, the sky's reflection by the angle of view, a darker body
/// where it runs deep and a pale edge where it meets the shore.
std::string water_fragment();
/// Still ice with cracks over the same depth tint.
std::string ice_fragment();

} // namespace sdl_gl::shaders
