// A small JSON reader for the tests of the maze as a graph: the whole text
// into a tree of values, or an error at the first byte it cannot read.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace test {

struct JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::map<std::string, JsonValue, std::less<>>;

struct JsonValue {
    std::variant<std::nullptr_t, bool, double, std::string, JsonArray, JsonObject> value;

    bool Has(std::string_view key) const { return Object().contains(key); }
    const JsonValue& operator[](std::string_view key) const;
    const JsonValue& operator[](std::size_t index) const { return Array().at(index); }
    double Number() const { return std::get<double>(value); }
    int Int() const { return static_cast<int>(std::get<double>(value)); }
    const std::string& String() const { return std::get<std::string>(value); }
    const JsonArray& Array() const { return std::get<JsonArray>(value); }
    const JsonObject& Object() const { return std::get<JsonObject>(value); }
};

// The one value the text holds, white space around it allowed; throws
// std::runtime_error naming the offset of the first fault (a duplicate key
// in an object included).
JsonValue ReadJson(std::string_view text);

}  // namespace test
