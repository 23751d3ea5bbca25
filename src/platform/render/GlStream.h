#pragma once
// Stream buffers: vertex and index data sent anew every frame into buffers that keep their storage.

#include <cstddef>

namespace hole {

// Fills the buffer bound to `target` (a GLenum) with `bytes` of `data`, growing its storage only
// when the data outgrows it (`capacity` is the buffer's, kept by the caller): a glBufferData for
// every draw has the driver free and allocate the storage again, frame after frame.
void StreamInto(unsigned target, std::size_t& capacity, std::size_t bytes, const void* data);

}  // namespace hole
