#pragma once
// Writing script lines: a name or a text as one token that the script reader
// (runner/script/script_reader.h) reads back as it was. The inspector writes every line it runs
// and records through these, so an object named "Zelk_BGM Manager" or a text with a quote in it
// makes a line that parses to the same command.

#include <string>
#include <string_view>

namespace runner::inspector {

// The text in double quotes, with \" \\ \n \t \r for the bytes that would end or break the token;
// every other byte as it is.
std::string quoted_token(std::string_view text);

// The text as a bare word when the reader takes it as one word that stays on its line (no blank,
// no quote, comma, bracket, '#', backslash or control byte; not empty), else quoted_token.
std::string word_token(std::string_view text);

// A number as a script writes it: the shortest form that reads back as the same double
// ("0.5", "12", "1e-07").
std::string number_token(double value);

}  // namespace runner::inspector
