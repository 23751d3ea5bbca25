#pragma once
// GLSL programs. Shader bodies are written once, valid as GLSL 3.30 core and GLSL ES 3.00: only the
// #version line differs between desktop and phones.

#include <string>

namespace hole {

// "#version 330 core" on desktop GL, "#version 300 es" on GL ES.
const char* GlslVersionLine(bool es);

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the driver's log in `error`.
    bool Build(const std::string& vertexBody, const std::string& fragmentBody, bool es, std::string* error);
    unsigned id() const { return program_; }
    int Uniform(const char* name) const;

private:
    unsigned program_ = 0;
};

}  // namespace hole
