/*
 * Turns a pair of GLSL bodies into a linked GL program and feeds its uniforms. The constructor
 * runs each body through compile, which puts the dialect's header in front, then links the two;
 * info_log supplies the driver's text when either step fails. Afterwards each set overload finds
 * its location through the cache and writes to whichever program is current, so use has to come
 * before set. The GL calls need a current context, those of the destructor included.
 */
#include "backends/sdl_gl/shader_program.h"

#include <stdexcept>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "backends/sdl_gl/gl.h"

namespace sdl_gl {

namespace {

std::string info_log(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL reports 0 when there is no log, so one character is kept as a minimum.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

GLuint compile(const std::string& name, GLenum stage, GlslDialect dialect, const char* body) {
    // GL joins the strings in order, and #version must precede the defines and declarations in the
    // body.
    const char* sources[2] = {glsl_header(dialect), body};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = info_log(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log);
    }
    return shader;
}

} // namespace

const char* glsl_header(GlslDialect dialect) {
    // ES fragment shaders have no default precision for floats, and sampler2DShadow has none in
    // either stage, so bodies without these lines would not compile there.
    return dialect == GlslDialect::es_300 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                            "precision highp sampler2DShadow;\n"
                                          : "#version 330 core\n";
}

ShaderProgram::ShaderProgram(const std::string& name, const char* vertex_body, const char* fragment_body,
                             GlslDialect dialect) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, dialect, vertex_body);
    GLuint fs = 0;
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, dialect, fragment_body);
    } catch (...) {
        // A throwing constructor never reaches the destructor, so the vertex shader must be
        // released here.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = info_log(program_, true);
        glDeleteProgram(program_);
        throw std::runtime_error("shader '" + name + "' does not link: " + log);
    }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

void ShaderProgram::use() const { glUseProgram(program_); }

int ShaderProgram::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, uniform);
    // A result of -1 is cached too. Entries cannot go stale because the program is linked only
    // once.
    locations_.emplace(uniform, loc);
    return loc;
}

// GL silently ignores location -1, so setting a uniform the driver dropped does nothing.
void ShaderProgram::set(const char* uniform, int value) { glUniform1i(location(uniform), value); }
void ShaderProgram::set(const char* uniform, float value) { glUniform1f(location(uniform), value); }
void ShaderProgram::set(const char* uniform, const glm::vec2& value) {
    glUniform2fv(location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::set(const char* uniform, const glm::vec3& value) {
    glUniform3fv(location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::set(const char* uniform, const glm::vec4& value) {
    glUniform4fv(location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::set(const char* uniform, const glm::mat4& value) {
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace sdl_gl
