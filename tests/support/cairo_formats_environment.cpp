// Every suite that links maze/cairo reads pdf and png from the format table,
// as mazegen does: they are registered before the first test runs.
#include <gtest/gtest.h>

#include "maze/cairo_table.h"

namespace {

class CairoFormats : public testing::Environment {
public:
    void SetUp() override { maze::RegisterCairoFormats(); }
};

[[maybe_unused]] testing::Environment* const cairoFormats = testing::AddGlobalTestEnvironment(new CairoFormats);

}  // namespace
