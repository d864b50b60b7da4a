#pragma once
// Every call the frame loop makes into game code goes through call_guarded: an exception the game
// code lets out is caught around that one call and logged as an error naming the behaviour's
// class, the callback and the object ("ZelkADManager.update on 'Zelk_ADManager' threw: ..."),
// and the frame goes on as if the call had returned. Handlers of the runtime's own events are
// such calls too (Event::raise_guarded, event.h). Game code reports its own failures as its
// parts say; this is the net under it, so one faulty behaviour cannot end a launch.
// Limit: the call's own work up to the throw stays done; nothing is rolled back.

#include <exception>
#include <string>
#include <utility>

namespace engine {

class Component;

// The class name of a component without its namespaces, as log lines name it.
std::string class_name_of(const Component& component);

// Logs the exception `error` that `callback` of `component` let out.
void report_callback_error(const Component& component, const char* callback, std::exception_ptr error);
void report_callback_error(const Component& component, const std::string& callback, std::exception_ptr error);

// Logs the exception `error` that an event handler let out: as above when the handler is a member
// of `owner`, else as "a handler of <callback> threw: <what>".
void report_handler_error(const Component* owner, const char* callback, std::exception_ptr error);

template <typename Callback, typename Call>
void call_guarded(const Component& component, const Callback& callback, Call&& call) {
    try {
        std::forward<Call>(call)();
    } catch (...) {
        report_callback_error(component, callback, std::current_exception());
    }
}

}  // namespace engine
