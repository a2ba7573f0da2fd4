#include <Gui/Interfaces/Version.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// Consumers compare the combined number in the preprocessor.
#if !(GUIINT_VERSION >= 10000)
#  error "GUIINT_VERSION is not usable in #if"
#endif

namespace {

// The build passes project(VERSION) as GUIINT_PROJECT_VERSION to compare the
// generated header with.
TEST(Version, HeaderMatchesTheProjectVersion)
{
    std::istringstream in(GUIINT_PROJECT_VERSION);
    int major = -1;
    int minor = -1;
    int patch = -1;
    char dot1 = 0;
    char dot2 = 0;
    in >> major >> dot1 >> minor >> dot2 >> patch;
    ASSERT_TRUE(in && dot1 == '.' && dot2 == '.') << GUIINT_PROJECT_VERSION;

    EXPECT_EQ(GUIINT_VERSION_MAJOR, major);
    EXPECT_EQ(GUIINT_VERSION_MINOR, minor);
    EXPECT_EQ(GUIINT_VERSION_PATCH, patch);
    EXPECT_STREQ(GUIINT_VERSION_STRING, GUIINT_PROJECT_VERSION);
    // The combined number is only unambiguous while minor and patch stay
    // below 100.
    EXPECT_LT(minor, 100);
    EXPECT_LT(patch, 100);
    EXPECT_EQ(GUIINT_VERSION, major * 10000 + minor * 100 + patch);
}

} // namespace
