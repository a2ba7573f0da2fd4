// Loads and unloads the library the way a host loads a module on demand. This
// program is not linked to GuiInt, so once the last reference is closed the
// library must be gone: its constant texts were created on load and released
// on unload, and whatever it allocated for the threads that used it went with
// it.

#include "testing/DecoratedNames.h"
#include "testing/SharedLibrary.h"

#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/Core/Property.h>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

namespace {

using Quillon::Core::Property;
using Quillon::Gui::UIValueFormatter;
using testsupport::SharedLibrary;

// A reference that keeps glog loaded for the whole run (see CMakeLists.txt).
[[maybe_unused]] const auto keepGlogLoaded = &google::IsGoogleLoggingInitialized;

// Only virtual calls and what the loader hands out reach into the library:
// this program has no link-time reference to it.
UIValueFormatter* CreateSampleRateFormatter(SharedLibrary& library)
{
    using Factory = UIValueFormatter* (*)();
    const auto factory = reinterpret_cast<Factory>(library.Symbol(testsupport::names::createSampleRateFormatter));
    return factory != nullptr ? factory() : nullptr;
}

TEST(LibraryUnload, LoadsUsesAndUnloadsCompletely)
{
    for (int round = 0; round < 2; ++round) {
        SharedLibrary library(GUIINT_LIBRARY);
        ASSERT_TRUE(library.IsOpen()) << library.Error();

        const std::string* controlType = library.StringConstant(testsupport::names::controlTypeSlider);
        ASSERT_NE(controlType, nullptr) << library.Error();
        EXPECT_EQ(*controlType, "slider");

        UIValueFormatter* formatter = CreateSampleRateFormatter(library);
        ASSERT_NE(formatter, nullptr) << library.Error();
        delete formatter;

        ASSERT_TRUE(library.Close()) << library.Error();
        EXPECT_FALSE(SharedLibrary::IsLoaded(GUIINT_LIBRARY)) << "the library stayed loaded after its last close";
    }
}

// A custom separator pattern compiles a regular expression, which the library
// may keep for the next call. Used by this thread and by one that has ended,
// the library must still unload, and leave nothing behind.
TEST(LibraryUnload, UnloadsAfterThreadsUsedCustomPatterns)
{
    for (int round = 0; round < 2; ++round) {
        SharedLibrary library(GUIINT_LIBRARY);
        ASSERT_TRUE(library.IsOpen()) << library.Error();

        using SetSeparator = void (UIValueFormatter::*)(const std::string&, const std::string&);
        using FormatValue = std::string (UIValueFormatter::*)(const Property&) const;
        void* setSymbol = library.Symbol(testsupport::names::setSeparator);
        ASSERT_NE(setSymbol, nullptr) << library.Error();
        void* formatSymbol = library.Symbol(testsupport::names::formatValue);
        ASSERT_NE(formatSymbol, nullptr) << library.Error();
        const auto setSeparator = testsupport::ToMemberFunction<SetSeparator>(setSymbol);
        const auto formatValue = testsupport::ToMemberFunction<FormatValue>(formatSymbol);

        // Neither is a pattern of the presets.
        UIValueFormatter* twos = CreateSampleRateFormatter(library);
        ASSERT_NE(twos, nullptr) << library.Error();
        (twos->*setSeparator)(R"((\d\d))", ".");
        EXPECT_EQ((twos->*formatValue)(Property(std::int64_t{123456})), "12.34.56");

        UIValueFormatter* pairs = CreateSampleRateFormatter(library);
        ASSERT_NE(pairs, nullptr) << library.Error();
        (pairs->*setSeparator)(R"((\d)(\d))", "-");
        std::string fromThread;
        std::thread worker([&] {
            fromThread = (pairs->*formatValue)(Property(std::int64_t{1234})) + " " +
                         (twos->*formatValue)(Property(std::int64_t{987654}));
        });
        worker.join();
        EXPECT_EQ(fromThread, "12-34 98.76.54");

        delete pairs;
        delete twos;
        ASSERT_TRUE(library.Close()) << library.Error();
        EXPECT_FALSE(SharedLibrary::IsLoaded(GUIINT_LIBRARY))
            << "the library stayed loaded after threads had used custom patterns";
    }
}

} // namespace
