/*
 * Turns an exception caught around game code into one error line. The component's class name, the
 * callback, the object's name and the exception's text are joined there; without an owning
 * component, only the callback and the text remain.
 */
#include "engine/core/callback_guard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

std::string class_name_of(const Component& component) {
    // Component is polymorphic, so typeid gives the class of the actual object, not Component.
    const char* mangled = typeid(component).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the mangled name is used.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // "channel_ads::ZelkADManager" and "(anonymous namespace)::Probe" read as their last part.
    if (const std::size_t colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
    return name;
}

namespace {
std::string what_of(const std::exception_ptr& error) {
    try {
        // An exception_ptr can't be inspected directly; rethrowing it lets the handlers below sort
        // it by type.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {}
    return "an exception that is no std::exception";
}
}  // namespace

void report_callback_error(const Component& component, const std::string& callback, std::exception_ptr error) {
    log_error(class_name_of(component) + "." + callback + " on '" + component.name() + "' threw: " + what_of(error));
}

void report_handler_error(const Component* owner, const char* callback, std::exception_ptr error) {
    if (owner) return report_callback_error(*owner, callback, std::move(error));
    log_error(std::string("a handler of ") + callback + " threw: " + what_of(error));
}

void report_callback_error(const Component& component, const char* callback, std::exception_ptr error) {
    // The explicit std::string selects the other overload; passing `callback` unchanged would make
    // this function call itself endlessly.
    report_callback_error(component, std::string(callback), std::move(error));
}

}  // namespace engine
