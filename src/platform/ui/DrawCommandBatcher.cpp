/*
 * Cuts the number of draw calls in an ImGui draw list by joining commands with equal state, even
 * when others lie between them. Batch first sorts the commands into groups, moving one back only
 * past groups it does not overlap, then writes new index and command buffers group by group and
 * swaps them into the list. Vertices stay where they are; only the order of the indices changes.
 * The working buffers sit in Scratch and are reused from call to call.
 */
#include "platform/ui/DrawCommandBatcher.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <vector>

namespace hole {
namespace {

// A rectangle around what a command draws.
struct Bounds {
    float minX, minY, maxX, maxY;

    // Touching edges count as overlap, which at worst prevents a join and never changes the
    // picture.
    bool Overlaps(const Bounds& other) const {
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
    void Include(const Bounds& other) {
        minX = std::min(minX, other.minX);
        minY = std::min(minY, other.minY);
        maxX = std::max(maxX, other.maxX);
        maxY = std::max(maxY, other.maxY);
    }
};

// Commands drawn as one: the first member's state, its members chained through Scratch::members.
struct Group {
    ImDrawCmd command;
    Bounds bounds;
    // Marks a user callback, which has no bounds or members and which no command may be moved
    // across.
    bool wall = false;
    int firstMember = -1;
    int lastMember = -1;
};

struct Member {
    int command;
    int next = -1;
};

Bounds CommandBounds(const ImDrawList& list, const ImDrawCmd& command) {
    // Starts inside out so that the first vertex sets all four sides.
    Bounds bounds{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    const ImDrawIdx* index = list.IdxBuffer.Data + command.IdxOffset;
    const ImDrawVert* vertices = list.VtxBuffer.Data + command.VtxOffset;
    for (unsigned i = 0; i < command.ElemCount; ++i) {
        const ImVec2 p = vertices[index[i]].pos;
        bounds.minX = std::min(bounds.minX, p.x);
        bounds.minY = std::min(bounds.minY, p.y);
        bounds.maxX = std::max(bounds.maxX, p.x);
        bounds.maxY = std::max(bounds.maxY, p.y);
    }
    // Nothing is drawn outside the clip rectangle.
    bounds.minX = std::max(bounds.minX, command.ClipRect.x);
    bounds.minY = std::max(bounds.minY, command.ClipRect.y);
    bounds.maxX = std::min(bounds.maxX, command.ClipRect.z);
    bounds.maxY = std::min(bounds.maxY, command.ClipRect.w);
    return bounds;
}

bool SameRect(const ImVec4& a, const ImVec4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// VtxOffset must match because the indices are relative to it; joined under one offset, they would
// point at the wrong vertices.
bool SameState(const ImDrawCmd& a, const ImDrawCmd& b) {
    return a.TextureId == b.TextureId && a.VtxOffset == b.VtxOffset && SameRect(a.ClipRect, b.ClipRect);
}

}  // namespace

struct DrawCommandBatcher::Scratch {
    std::vector<Group> groups;
    std::vector<Member> members;
    ImVector<ImDrawIdx> indices;
    ImVector<ImDrawCmd> commands;
};

DrawCommandBatcher::DrawCommandBatcher() : scratch_(std::make_unique<Scratch>()) {}
DrawCommandBatcher::~DrawCommandBatcher() = default;

void DrawCommandBatcher::Batch(ImDrawList& list) {
    if (list.CmdBuffer.Size < 3) return;  // two commands ImGui did not merge cannot be joined
    std::vector<Group>& groups = scratch_->groups;
    std::vector<Member>& members = scratch_->members;
    groups.clear();
    members.clear();

    for (int c = 0; c < list.CmdBuffer.Size; ++c) {
        const ImDrawCmd& command = list.CmdBuffer[c];
        if (command.UserCallback) {
            Group wall;
            wall.command = command;
            wall.wall = true;
            groups.push_back(wall);
            continue;
        }
        if (command.ElemCount == 0) continue;
        const Bounds bounds = CommandBounds(list, command);
        int joined = -1;
        // Walks back from the newest group. For commands A, B, A2, where A and A2 share state, A2
        // joins A if it lies clear of B; if it overlaps B it starts a new group, since drawing it
        // earlier would put it beneath B.
        for (int g = static_cast<int>(groups.size()) - 1; g >= 0; --g) {
            const Group& group = groups[g];
            if (group.wall) break;
            if (SameState(group.command, command)) {
                joined = g;
                break;
            }
            if (group.bounds.Overlaps(bounds)) break;
        }
        members.push_back({c});
        const int member = static_cast<int>(members.size()) - 1;
        if (joined < 0) {
            Group group;
            group.command = command;
            group.bounds = bounds;
            group.firstMember = group.lastMember = member;
            groups.push_back(group);
        } else {
            Group& group = groups[joined];
            // The bounds grow to cover all members, so later commands are tested against
            // everything the group draws.
            group.bounds.Include(bounds);
            // Members are linked by index rather than pointer, because the vector may reallocate
            // as it grows. Appending at the tail keeps their original drawing order.
            members[group.lastMember].next = member;
            group.lastMember = member;
        }
    }
    // Empty commands form no group, so dropping one also leads to the rewrite below.
    if (static_cast<int>(groups.size()) == list.CmdBuffer.Size) return;  // nothing joined

    ImVector<ImDrawIdx>& indices = scratch_->indices;
    ImVector<ImDrawCmd>& commands = scratch_->commands;
    indices.resize(0);
    commands.resize(0);
    for (Group& group : groups) {
        ImDrawCmd command = group.command;
        if (!group.wall) {
            // Each group's indices become one unbroken run. If A, B and A2 have 6, 12 and 6
            // indices and A2 joined A, A gets offset 0 with 12 and B gets offset 12 with 12.
            command.IdxOffset = static_cast<unsigned>(indices.Size);
            command.ElemCount = 0;
            for (int m = group.firstMember; m >= 0; m = members[m].next) {
                const ImDrawCmd& source = list.CmdBuffer[members[m].command];
                const ImDrawIdx* first = list.IdxBuffer.Data + source.IdxOffset;
                for (unsigned i = 0; i < source.ElemCount; ++i) indices.push_back(first[i]);
                command.ElemCount += source.ElemCount;
            }
        } else {
            command.IdxOffset = static_cast<unsigned>(indices.Size);
        }
        commands.push_back(command);
    }
    // Swapped only now, because the loop above still reads the old buffers. These pass to Scratch,
    // where their memory serves the next call.
    list.IdxBuffer.swap(indices);
    list.CmdBuffer.swap(commands);
}

}  // namespace hole
