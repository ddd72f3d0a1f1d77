#pragma once
#include <cmath>

/// The easing maths of the chase cameras. The exact definitions matter: the cameras' turns and
/// limits are defined by them, edge cases included.
namespace presentation::follow_math {

/// t limited to 0..1.
inline float clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

/// min below min, else max above max, else v; when min exceeds max a value below min gives min.
inline float clamp(float v, float min, float max) {
    if (v < min) return min;
    if (v > max) return max;
    return v;
}

/// t wrapped into 0..length.
inline float repeat(float t, float length) {
    const float r = t - std::floor(t / length) * length;
    return clamp(r, 0.0f, length);
}

/// From a towards b by the fraction t (limited to 0..1).
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

/// From angle a towards angle b (degrees) the short way; exactly 180 apart turns positive.
inline float lerp_angle(float a, float b, float t) {
    float d = repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return a + d * clamp01(t);
}

} // namespace presentation::follow_math
