#pragma once
// A world with no data folder (so no settings store) and one canvas, for the widget tests: objects are made at run time
// under the canvas, frames run with step(), and the log lines of the launch can be read back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/launch/launch_services.h"
#include "engine/ui/canvas.h"

namespace engine::ui_test {

class UiFixture : public ::testing::Test {
public:
    UiFixture() : m_sink(std::make_shared<MemoryTraceSink>()) {
        install_launch_services(world);  // the screen, for the screenshots
        world.trace().add_sink(m_sink);
        canvas_object = &world.create_ui_object("Canvas");
        canvas = &canvas_object->add_component<Canvas>();
    }

    GameObject& ui(const std::string& name, GameObject* parent = nullptr) {
        return world.create_ui_object(name, &(parent ? *parent : *canvas_object).transform());
    }

    std::vector<std::string> log_lines() const {
        std::vector<std::string> out;
        for (const TraceEvent& e : m_sink->events())
            if (e.kind == TraceKind::Log) out.push_back(e.name);
        return out;
    }

    World world{WorldConfig{}};
    GameObject* canvas_object = nullptr;
    Canvas* canvas = nullptr;

private:
    std::shared_ptr<MemoryTraceSink> m_sink;
};

}  // namespace engine::ui_test
