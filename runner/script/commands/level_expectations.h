#pragma once
// What the expectations on the level being played parse into.

#include <string>

namespace runner::expectations {

// `health CAR OP N`, `rivals OP N`, `checkpoint OP N`, `checkpoints OP N`, `time-left OP S`: a
// number the level keeps, compared with OP (==, !=, <, <=, > or >=).
struct Compared {
    std::string car;  // the car it is about (player or a car's object name); "" when none
    std::string op;
    double value = 0;

    bool holds(double found) const;
};

// `position CAR near X Z within D`: D is not negative.
struct Position {
    std::string car;
    double x = 0;
    double z = 0;
    double within = 0;
};

}  // namespace runner::expectations
