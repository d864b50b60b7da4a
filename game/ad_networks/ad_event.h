#pragma once
// AdEvent is a static event of the ad layer (the dispatcher's `crossbtn` and `videocomplete`):
// handlers take a sender object and event arguments, and the layer always raises it with both
// null. It lives as long as the launch, which is the process: subscriptions made in one launch
// end with it and never reach the next world a test process may start.
//
//     connect(AdsMainManagerController::crossbtn.sink(), &MainMenuPrefab::on_cross);  // ends with the behaviour
//     AdsMainManagerController::videocomplete.sink().connect(&pay, &pay_tag).release();  // a plain handler
//
// A handler on a behaviour that is destroyed while still subscribed is skipped and dropped, never
// called (engine::Event). Limit: the same handler subscribed twice runs twice, as with the
// engine's events.

#include <cstddef>
#include <memory>

#include "engine/core/event.h"
#include "engine/core/launch_local.h"
#include "engine/core/object.h"

namespace ad_networks {

// The event arguments of the ad layer's events: they carry nothing.
struct AdEventArgs {};

class AdEvent {
public:
    using Raiser = engine::Event<engine::Object*, const AdEventArgs*>;
    using Sink = engine::EventSink<engine::Object*, const AdEventArgs*>;

    explicit AdEvent(const char* name) : m_name(name) {}
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    // The subscription side.
    Sink sink() { return event().sink(); }
    // Invokes every handler in subscription order with a null sender and null arguments; nothing
    // when there is none.
    void raise() { event().raise(nullptr, nullptr); }
    // Drops every handler at once.
    void clear() { event().clear(); }
    std::size_t subscriber_count() { return event().subscriber_count(); }
    const char* name() const { return m_name; }

private:
    Raiser& event() {
        std::shared_ptr<Raiser>& e = *m_event;
        if (!e) e = std::make_shared<Raiser>(m_name);
        return *e;
    }

    const char* m_name;
    engine::LaunchLocal<std::shared_ptr<Raiser>> m_event;
};

}  // namespace ad_networks
