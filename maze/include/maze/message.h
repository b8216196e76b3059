// Texts the core has for a user, such as why a maze does not fit a format.
// They are written in the tool's own language, Japanese, with positional
// placeholders; a front end shows them in its user's language through its
// catalogue of translations, whose tools find them by the name Message.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace maze {

// The pattern with the arguments in place of its placeholders: %1$s is the
// first argument, %% a percent sign. A placeholder with no argument stays.
std::string FillIn(std::string_view pattern, std::span<const std::string> arguments);

// A text and the arguments for its placeholders; a message made with no
// text says nothing. Arguments that are messages of their own (a format's
// reason inside an error) take the placeholders after the plain ones, so
// that a front end translates them too.
class Message {
public:
    Message() = default;
    explicit Message(const char* text, std::vector<std::string> arguments = {}, std::vector<Message> messages = {})
        : text_(text), arguments_(std::move(arguments)), messages_(std::move(messages)) {}

    explicit operator bool() const noexcept { return text_ != nullptr; }
    // The text as written, the key of its translations.
    const char* Original() const noexcept { return text_; }
    // The plain arguments, %1$s first.
    const std::vector<std::string>& Arguments() const noexcept { return arguments_; }
    // The arguments that are messages, after the plain ones.
    const std::vector<Message>& Messages() const noexcept { return messages_; }
    // The text as written, its arguments in place.
    std::string Text() const;
    // The same with each text, this one's and its messages', translated.
    std::string Text(const std::function<const char*(const char*)>& translate) const;

private:
    const char* text_ = nullptr;
    std::vector<std::string> arguments_;
    std::vector<Message> messages_;
};

}  // namespace maze
