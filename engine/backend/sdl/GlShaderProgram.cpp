/*
 * Compiles a vertex and a fragment shader, links them and keeps the resulting program handle for
 * uniform lookups. Build runs these steps in order and stops at the first failure, which is logged
 * with OpenGL's own info log. The handle is replaced only after a successful link, so a failed
 * Build leaves the earlier program in place.
 */
#include "engine/backend/sdl/GlShaderProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null, so 1 means an empty log.
    if (length <= 1) return "no log";
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    // Line breaks at the end are cut and inner ones become spaces: "a\nb\n" is logged as "a b".
    std::string out(text.data());
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    for (char& c : out)
        if (c == '\n') c = ' ';
    return out;
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("GlShaderProgram '" + name + "': " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " shader does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool GlShaderProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    programName = name;
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // Skipped when the vertex stage failed, so only that stage's error is logged.
    const GLuint fs = vs ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vs);
    glAttachShader(linked, fs);
    glLinkProgram(linked);
    // Attached shaders are only marked here; OpenGL frees them once the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("GlShaderProgram '" + name + "': does not link: " + InfoLog(linked, true));
        glDeleteProgram(linked);
        return false;
    }
    Release();
    program = linked;
    return true;
}

void GlShaderProgram::Release() {
    if (program) glDeleteProgram(program);
    program = 0;
}

GLint GlShaderProgram::Uniform(const char* uniformName) const {
    // OpenGL also gives -1 for a name that is no active uniform, and glUniform calls ignore that
    // location.
    return program ? glGetUniformLocation(program, uniformName) : -1;
}

}  // namespace engine
