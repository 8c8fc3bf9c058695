// After the last test the kit is ended, whatever a test left started, so that
// leak-checked runs see only what was really lost.
#include <gtest/gtest.h>

#include "platform/kit.h"

namespace {

class KitEnvironment : public ::testing::Environment {
public:
    void TearDown() override { EndKit(); }
};

[[maybe_unused]] ::testing::Environment* const TheKitEnvironment =
    ::testing::AddGlobalTestEnvironment(new KitEnvironment);

}  // namespace
