/*
 * Fills numbered placeholders such as %1$s in a pattern, and renders a message by translating its
 * pattern first and its nested messages the same way, recursively.
 */
#include "maze/message.h"

namespace maze {

std::string FillIn(std::string_view pattern, std::span<const std::string> arguments) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            text += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            text += '%';
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        std::size_t number = 0;
        while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9')
            number = number * 10 + static_cast<std::size_t>(pattern[end++] - '0');
        // In "%2$s" end stops at the '$', so i moves to the 's' and the loop steps past it.
        // Anything else, such as %3$s with two arguments, keeps its '%' and the rest is copied as
        // plain text.
        if (number >= 1 && number <= arguments.size() && pattern.substr(end, 2) == "$s") {
            text += arguments[number - 1];
            i = end + 1;
        } else {
            text += '%';
        }
    }
    return text;
}

std::string Message::Text() const {
    return Text([](const char* text) { return text; });
}

std::string Message::Text(const std::function<const char*(const char*)>& translate) const {
    if (!text_) return {};
    std::vector<std::string> all = arguments_;
    // Nested messages are numbered after the plain arguments: with two of those, the first message
    // is %3$s.
    for (const Message& message : messages_) all.push_back(message.Text(translate));
    return FillIn(translate(text_), all);
}

}  // namespace maze
