/*
 * Uploads data into the bound buffer from offset 0, reallocating only when it is too small.
 */
#include "platform/render/GlStream.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace hole {

void StreamInto(unsigned target, std::size_t& capacity, std::size_t bytes, const void* data) {
    if (bytes > capacity) {
        // At least doubling keeps slow growth from reallocating each time: from 1000, a need of
        // 1200 takes 2000 and one of 5000 takes 5000.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace hole
