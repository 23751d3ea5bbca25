#pragma once
// Joins a GUI draw list's commands into fewer draw calls without changing the picture. Dear ImGui
// merges only neighbouring commands of one texture; a HUD that lays text over images alternates
// between the font texture and the images' own, one draw call each. A command may move back to an
// earlier one with the same texture and clip rectangle as long as nothing drawn in between overlaps
// it: where they do not overlap, the order of two draws cannot change a pixel. Overlap is judged by
// the rectangles around the commands' vertices (within their clip), so it is never missed; touching
// counts as overlapping. A callback command is a wall nothing moves past.
//
// Runs on finished draw lists (after the GUI library's Render, before drawing). The batcher keeps
// its working arrays from list to list, so a steady frame allocates nothing.

#include <memory>

struct ImDrawList;

namespace hole {

class DrawCommandBatcher {
public:
    DrawCommandBatcher();
    ~DrawCommandBatcher();
    DrawCommandBatcher(const DrawCommandBatcher&) = delete;
    DrawCommandBatcher& operator=(const DrawCommandBatcher&) = delete;

    // Rewrites `list`'s commands and index order; its vertices stay as they are.
    void Batch(ImDrawList& list);

private:
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
};

}  // namespace hole
