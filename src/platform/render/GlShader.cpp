/*
 * Builds a GL program from two shader bodies and owns it until destruction. Build puts the version
 * line before each body, compiles both and links them; a failed step passes on the driver's log,
 * read by InfoLog. The GL calls, the destructor's included, need a current context.
 */
#include "platform/render/GlShader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hole {
namespace {

// The info log of a shader or a program, read with the query pair GL gives each of them.
std::string InfoLog(GLuint object, void (*getInt)(GLuint, GLenum, GLint*),
                    void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint length = 0;
    getInt(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero and is 0 without a log; the extra zeroed char keeps the
    // text terminated even then.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 0)) + 1);
    getLog(object, length, nullptr, log.data());
    return log.data();
}

// Returns 0 on failure with the shader already deleted, so the caller has nothing to free for it.
GLuint Compile(GLenum type, const std::string& source, std::string* error) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error)
            *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     " shader: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const char* GlslVersionLine(bool es) {
    return es ? "#version 300 es\n" : "#version 330 core\n";
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const std::string& vertexBody, const std::string& fragmentBody, bool es,
                      std::string* error) {
    // GLSL accepts #version only ahead of all other code, so it goes in front of the body.
    const std::string version = GlslVersionLine(es);
    const GLuint vs = Compile(GL_VERTEX_SHADER, version + vertexBody, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, version + fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // GL only marks attached shaders here; they go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = "link: " + InfoLog(program_, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program_);
        // Zero keeps the destructor from deleting the name again and shows through id() that there
        // is no program.
        program_ = 0;
        return false;
    }
    return true;
}

int GlProgram::Uniform(const char* name) const {
    // Gives -1 for a name that is not an active uniform; glUniform calls ignore that location.
    return glGetUniformLocation(program_, name);
}

}  // namespace hole
