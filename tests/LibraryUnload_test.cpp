// Loads and unloads the library the way a host loads a module on demand. This
// program is not linked to GuiInt, so once dlclose returns the library must be
// gone: its constant texts were created on load and released on unload.

#include <Gui/Interfaces/UIValueFormatter.h>

#include <gtest/gtest.h>

#include <string>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace {

#if !defined(_WIN32)

void* Symbol(void* library, const std::string& name)
{
    // libstdc++ tags std::string data symbols with its "cxx11" ABI name.
    if (void* symbol = dlsym(library, (name + "B5cxx11E").c_str()))
        return symbol;
    return dlsym(library, (name + "E").c_str());
}

TEST(LibraryUnload, LoadsUsesAndUnloadsCompletely)
{
    for (int round = 0; round < 2; ++round) {
        void* library = dlopen(GUIINT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();

        const auto* controlType =
            static_cast<const std::string*>(Symbol(library, "_ZN7Quillon3Gui15ISettingsWidget19CONTROL_TYPE_SLIDER"));
        ASSERT_NE(controlType, nullptr) << dlerror();
        EXPECT_EQ(*controlType, "slider");

        // Only virtual calls reach into the library: this program has no
        // link-time reference to it.
        using Factory = Quillon::Gui::UIValueFormatter* (*)();
        const auto factory =
            reinterpret_cast<Factory>(dlsym(library, "_ZN7Quillon3Gui32CreateSampleRateUIValueFormatterEv"));
        ASSERT_NE(factory, nullptr) << dlerror();
        Quillon::Gui::UIValueFormatter* formatter = factory();
        ASSERT_NE(formatter, nullptr);
        delete formatter;

        ASSERT_EQ(dlclose(library), 0) << dlerror();
        EXPECT_EQ(dlopen(GUIINT_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr)
            << "the library stayed loaded after its last dlclose";
    }
}

#else

TEST(LibraryUnload, LoadsUsesAndUnloadsCompletely)
{
    GTEST_SKIP() << "uses the POSIX loader";
}

#endif

} // namespace
