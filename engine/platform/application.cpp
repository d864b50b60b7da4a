/*
 * Turns URL openings and the first quit request into trace records; repeated quits add nothing.
 */
#include "engine/platform/application.h"

#include "engine/core/trace.h"

namespace engine {

void Application::open_url(std::string_view url) { m_trace.record(TraceKind::UrlOpen, std::string(url)); }

void Application::quit() {
    if (m_quit) return;
    m_quit = true;
    m_trace.record(TraceKind::Quit, {});
}

}  // namespace engine
