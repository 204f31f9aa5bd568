#include <folion/Folion.h>
#include <gtest/gtest.h>
TEST(Model, Version)
{
    EXPECT_STREQ(FolionVersion(), FolionVersion());
}
