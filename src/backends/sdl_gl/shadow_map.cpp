/*
 * Owns a depth texture with its framebuffer, and works out the matrices that take world points
 * into it as the sun sees them. aim() fills the matrices and the texel size, which hold identity
 * and 0 until then; begin() readies the target for drawing casters; bind_texture() then offers the
 * result for sampling. begin() leaves the framebuffer and viewport set, so the caller must restore
 * its own before drawing elsewhere.
 */
#include "backends/sdl_gl/shadow_map.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "backends/sdl_gl/gl.h"

namespace sdl_gl {

ShadowMap::ShadowMap(int resolution) : resolution_(resolution) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Sixteen bits are plenty: the depth bias is a hundred times their step, and the map takes
    // half the memory of a 24-bit one (which a software renderer stores in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare mode on, a lookup returns not the depth but whether the reference is at or in
    // front of it: 1 lit, 0 shadowed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so colour drawing and reading are both turned off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

void ShadowMap::aim(const glm::vec3& focus, const glm::vec3& sun_direction, float radius) {
    const glm::vec3 dir = glm::normalize(sun_direction);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // sun switches from Y to Z.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(focus - dir * radius * 2.0f, focus, up);
    // Snap the focus to whole texels in light space.
    const float texel_world = 2.0f * radius / static_cast<float>(resolution_);
    texel_metres_ = texel_world;
    glm::vec4 origin = view * glm::vec4(focus, 1.0f);
    const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel_world) * texel_world;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
    // The eye stands 2 radii before the focus, so the focus lies midway through this depth range.
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 4.0f);
    light_view_proj_ = proj * view;
    // Halves clip space, then shifts it: -1 becomes 0, 0 becomes 0.5 and 1 becomes 1.
    texture_view_proj_ = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)) * light_view_proj_;
}

void ShadowMap::begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, resolution_, resolution_);
    // glClear obeys the depth mask, so with writes left off the old depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::bind_texture(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
}

} // namespace sdl_gl
