#pragma once
// How the runner writes values into its reports: texts byte for byte in double quotes, texts as
// markup (XML and HTML) can hold them, numbers in their shortest form.

#include <string>
#include <string_view>
#include <vector>

namespace runner {

// A text in double quotes for a report, byte for byte: texts from scripts, the game and the host
// need not be UTF-8, and a byte that is not part of a valid sequence shows as \xNN.
std::string quote_bytes(std::string_view s);
// The text as valid UTF-8 for an output that must be (the text trace, the reports): each byte
// that is not part of a valid sequence becomes U+FFFD, as the JSON trace writes it; a valid text
// comes back as it is.
std::string valid_utf8(std::string_view s);
// The text for XML or HTML, between tags or in an attribute's double quotes: valid UTF-8
// (valid_utf8), the four characters with a meaning there (& < > ") as references, and each control character
// XML does not take (all but the tab and the line break) as a space, so that a name from content
// or a CSV file can neither add markup nor make a document that does not parse.
std::string markup_text(std::string_view s);
// "%g": 1, 0.25, 1e-45.
std::string format_number(double v);
// The items with ", " between them ("" for none).
std::string join(const std::vector<std::string>& items);

}  // namespace runner
