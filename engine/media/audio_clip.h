#pragma once
// An audio clip: a named piece of sound of a known length, shared by the sources that play it.
// Limit: headless, so a clip carries no samples; its length is what playback positions run against.

#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, double length_seconds) : m_name(std::move(name)), m_length(length_seconds) {}

    const std::string& name() const { return m_name; }
    double length() const { return m_length; }

private:
    std::string m_name;
    double m_length;
};

}  // namespace engine
