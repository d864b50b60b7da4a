#pragma once
// The screen of the simulated phone: its size in pixels and its sleep time-out.

namespace engine {

class Screen {
public:
    static constexpr int kNeverSleep = -1;
    int width() const { return m_width; }
    int height() const { return m_height; }
    void set_size(int width, int height) {
        m_width = width;
        m_height = height;
    }
    int sleep_timeout() const { return m_sleep_timeout; }
    void set_sleep_timeout(int value) { m_sleep_timeout = value; }

private:
    int m_width = 1920;
    int m_height = 1080;
    int m_sleep_timeout = -2;  // the system setting
};

}  // namespace engine
