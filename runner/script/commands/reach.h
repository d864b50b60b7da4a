#pragma once
// What the commands that reach the game's operations by name parse into: `send` (an object
// message as the host delivers it), `call` (an operation of a behaviour's name table) and
// `expect result` (what the last call returned).

#include <string>
#include <vector>

namespace runner::commands {

// A value as a script writes it: 5 is an int, 0.5 and 5.0 floats, true a bool, "5" a string;
// object(NAME) and action(KEY) only as arguments of a call.
struct Value {
    enum class Type { Int, Float, Bool, String, Object, Action, Nothing } type = Type::Nothing;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string text;     // the string, or the object's name, or the action's settings key
    std::string written;  // as the script wrote it, for the trace and reports
};

// `send OBJECT METHOD [VALUE]`: the value is "" when none is given.
struct Send {
    std::string object;
    std::string method;
    std::string value;
};

// `call OBJECT|CLASS METHOD [ARGUMENT...]`; METHOD may be Class.Method.
struct Call {
    std::string target;
    std::string class_name;  // from Class.Method, or "" for any behaviour of the target
    std::string method;
    std::vector<Value> arguments;
};

}  // namespace runner::commands

namespace runner::expectations {

// `result == VALUE`
struct Result {
    commands::Value want;
};

}  // namespace runner::expectations
