/*
 * Gives the plugin's event texts one shared spelling, against which
 * InHouseCrossPromotionHelper::LogEvent compares each incoming message.
 */
#pragma once
// InHouseEventCallback: the event texts the publisher's ads plugin reports, each held under its
// own name. A component class used only for these statics.

#include <string>

#include "platform/core/Component.h"

namespace Tandrel::CrossPromotion {

// The members are static inline, so this header alone defines them and every source file uses the
// same strings. The values must equal the plugin's texts character for character, since LogEvent
// compares with case.
class InHouseEventCallback : public hole::Component {
public:
    // --- The plugin as a whole -------------------------------------------------------------
    static inline const std::string Cpro_init_fail = "Cpro_init_fail";
    // LogEvent has no test for this text or the next two, so they pass without effect.
    static inline const std::string Cpro_loaded = "Cpro_loaded";
    static inline const std::string Cpro_error = "Cpro_error";
    static inline const std::string Cpro_Request = "Cpro_Request";

    // --- Interstitials ---------------------------------------------------------------------
    static inline const std::string fullads_init = "fullads_init";
    static inline const std::string fullads_show = "fullads_show";
    static inline const std::string fullads_click = "fullads_click";
    static inline const std::string fullads_close = "fullads_close";
    static inline const std::string fullads_end = "fullads_end";
    // Matched as a part of the message, so it must not occur inside any unrelated text.
    static inline const std::string fullads_error = "fullads_error";

    // --- Reward videos ---------------------------------------------------------------------
    static inline const std::string videoads_init = "videoads_init";
    static inline const std::string videoads_show = "videoads_show";
    static inline const std::string videoads_click = "videoads_click";
    static inline const std::string videoads_close = "videoads_close";
    static inline const std::string videoads_end = "videoads_end";
    // Also matched as a part; "videoads_error" does not contain "fullads_error", so one message
    // does not trigger both handlers.
    static inline const std::string videoads_error = "videoads_error";

    // --- Banners ---------------------------------------------------------------------------
    static inline const std::string bannerads_show = "bannerads_show";
    // LogEvent compares none of the banner texts.
    static inline const std::string bannerads_click = "bannerads_click";
    static inline const std::string bannerads_close = "bannerads_close";
};

}  // namespace Tandrel::CrossPromotion
