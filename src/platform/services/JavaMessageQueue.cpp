#include "platform/services/JavaMessageQueue.h"

#include <mutex>

namespace hole {
namespace {

struct QueueState {
    std::mutex mutex;
    std::vector<JavaMessage> messages;
};

// Never destroyed: Java's threads are not joined at exit, and one may still send (or have just
// sent) while static destructors run; a destroyed queue would be written after its end.
QueueState& State() {
    static QueueState* const state = new QueueState;
    return *state;
}

}  // namespace

void JavaMessageQueue::Push(JavaMessage message) {
    std::lock_guard lock(State().mutex);
    State().messages.push_back(std::move(message));
}

std::vector<JavaMessage> JavaMessageQueue::TakeAll() {
    std::vector<JavaMessage> taken;
    std::lock_guard lock(State().mutex);
    taken.swap(State().messages);
    return taken;
}

std::size_t JavaMessageQueue::Count() {
    std::lock_guard lock(State().mutex);
    return State().messages.size();
}

void JavaMessageQueue::Clear() {
    std::lock_guard lock(State().mutex);
    State().messages.clear();
}

}  // namespace hole
