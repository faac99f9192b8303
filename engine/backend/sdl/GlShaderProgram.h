#pragma once

#include <string>

#include <GLES3/gl3.h>

namespace engine {

// A linked GLSL ES program. Compile and link errors are logged with the program's name.
class GlShaderProgram {
public:
    // Deleting needs a live context, so the owner calls Release() at shutdown.
    GlShaderProgram() = default;
    GlShaderProgram(const GlShaderProgram&) = delete;
    GlShaderProgram& operator=(const GlShaderProgram&) = delete;

    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    // Deletes the program (needs the context current).
    void Release();
    // Drops the handle without a GL call, after the context was lost.
    void Forget() { program = 0; }

    bool valid() const { return program != 0; }
    GLuint handle() const { return program; }
    GLint Uniform(const char* uniformName) const;
    void Use() const { glUseProgram(program); }

private:
    GLuint program = 0;
    std::string programName;
};

}  // namespace engine
