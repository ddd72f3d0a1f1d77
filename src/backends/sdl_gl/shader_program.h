#pragma once
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace sdl_gl {

/// Which GLSL dialect a shader body is compiled as. Bodies are written in the common subset of
/// GLSL 3.30 core and GLSL ES 3.00, so only the header differs.
enum class GlslDialect { desktop_330, es_300 };

/// The dialect of the context this build draws with: ES in the browser (WebGL2), else desktop.
#ifdef __EMSCRIPTEN__
inline constexpr GlslDialect native_dialect = GlslDialect::es_300;
#else
inline constexpr GlslDialect native_dialect = GlslDialect::desktop_330;
#endif

/// The version line and precision statements that open every shader of that dialect.
const char* glsl_header(GlslDialect dialect);

/// A linked vertex + fragment program with cached uniform locations.
class ShaderProgram {
  public:
    /// Compiles and links; throws std::runtime_error with the driver's log on failure.
    ShaderProgram(const std::string& name, const char* vertex_body, const char* fragment_body,
                  GlslDialect dialect = native_dialect);
    /// Deletes the program.
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Makes it the current program.
    void use() const;
    /// The location of a uniform (-1 when the driver optimised it away).
    int location(const char* uniform);
    /// Sets an int or sampler uniform on the current program.
    void set(const char* uniform, int value);
    /// Sets a float uniform on the current program.
    void set(const char* uniform, float value);
    /// Sets a vec2 uniform on the current program.
    void set(const char* uniform, const glm::vec2& value);
    /// Sets a vec3 uniform on the current program.
    void set(const char* uniform, const glm::vec3& value);
    /// Sets a vec4 uniform on the current program.
    void set(const char* uniform, const glm::vec4& value);
    /// Sets a mat4 uniform on the current program.
    void set(const char* uniform, const glm::mat4& value);
    /// The GL program name.
    unsigned id() const { return program_; }

  private:
    /// The GL program.
    unsigned program_ = 0;
    /// Uniform locations by name.
    std::unordered_map<std::string, int> locations_;
};

} // namespace sdl_gl
