// The text of the exception a call throws, for checking error messages word
// for word.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace test {

// The text of the exception of type E that f throws; a failure when it
// throws another or none.
template <class E, class F>
std::string ThrownText(F f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "threw another exception: " << e.what();
        return {};
    }
    ADD_FAILURE() << "threw nothing";
    return {};
}

}  // namespace test
