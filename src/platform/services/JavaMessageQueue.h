#pragma once
// Messages Java sends to a named receiver on the C++ side ("InHouseCrossPromotionHelper",
// "LogEvent", "fullads_close"). Java may send from any of its threads; the messages wait here until
// the bridge delivers them on the main thread, in the order they were sent.
//
// Process-wide, because the native method Java calls is: every Java bridge of the process shares
// one queue. Push and TakeAll may be called from any thread (one lock, held for one operation).

#include <string>
#include <vector>

namespace hole {

struct JavaMessage {
    std::string receiver;
    std::string method;
    std::string message;
};

class JavaMessageQueue {
public:
    static void Push(JavaMessage message);
    // Every waiting message, oldest first; the queue is empty afterwards.
    static std::vector<JavaMessage> TakeAll();
    static std::size_t Count();
    static void Clear();
};

}  // namespace hole
