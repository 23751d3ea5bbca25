/*
 * Size and ratio change together or not at all; a non-positive ratio becomes 1.
 */
#include "platform/render/Screen.h"

namespace hole {

void Screen::SetSize(int width, int height, float pixelRatio) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    pixelRatio_ = pixelRatio > 0.0f ? pixelRatio : 1.0f;
}

}  // namespace hole
