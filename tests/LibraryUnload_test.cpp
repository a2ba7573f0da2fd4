// Loads and unloads the library the way a host loads a module on demand. This
// program is not linked to GuiInt, so once the last reference is closed the
// library must be gone: its constant texts were created on load and released
// on unload.

#include "support/SharedLibrary.h"

#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/Core/Property.h>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::SharedLibrary;
using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;

// A reference that keeps glog loaded for the whole run (see CMakeLists.txt).
[[maybe_unused]] const auto keepGlogLoaded = &google::IsGoogleLoggingInitialized;

// Only virtual calls and what the loader hands out reach into the library:
// this program has no link-time reference to it.
UIValueFormatter* CreateSampleRateFormatter(SharedLibrary& library)
{
    using Factory = UIValueFormatter* (*)();
    const auto factory = reinterpret_cast<Factory>(library.Symbol("_ZN7Quillon3Gui32CreateSampleRateUIValueFormatterEv"));
    return factory != nullptr ? factory() : nullptr;
}

TEST(LibraryUnload, LoadsUsesAndUnloadsCompletely)
{
    for (int round = 0; round < 2; ++round) {
        SharedLibrary library(GUIINT_LIBRARY);
        ASSERT_TRUE(library.IsOpen()) << library.Error();

        const std::string* controlType =
            library.StringConstant("_ZN7Quillon3Gui15ISettingsWidget19CONTROL_TYPE_SLIDER");
        ASSERT_NE(controlType, nullptr) << library.Error();
        EXPECT_EQ(*controlType, "slider");

        UIValueFormatter* formatter = CreateSampleRateFormatter(library);
        ASSERT_NE(formatter, nullptr) << library.Error();
        delete formatter;

        ASSERT_TRUE(library.Close()) << library.Error();
        EXPECT_FALSE(SharedLibrary::IsLoaded(GUIINT_LIBRARY)) << "the library stayed loaded after its last close";
    }
}

} // namespace
