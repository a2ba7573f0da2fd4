// The library as a module loads it by name: the exported symbols under their
// mangled names, with nothing but the loader's interface.

#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/Core/Property.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace {

#if !defined(_WIN32)

// A data symbol of type std::string carries libstdc++'s "cxx11" ABI tag;
// other standard libraries mangle it without.
void* FindStringConstant(void* library, const std::string& mangledPrefix)
{
    if (void* symbol = dlsym(library, (mangledPrefix + "B5cxx11E").c_str()))
        return symbol;
    return dlsym(library, (mangledPrefix + "E").c_str());
}

TEST(LibraryLoad, ConstantAndFactoryAreReachableByName)
{
    void* library = dlopen(GUIINT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();

    // Quillon::Gui::ISettingsWidget::KEY_PARAMETER_ID
    const void* constant = FindStringConstant(library, "_ZN7Quillon3Gui15ISettingsWidget16KEY_PARAMETER_ID");
    ASSERT_NE(constant, nullptr) << dlerror();
    EXPECT_EQ(*static_cast<const std::string*>(constant), "parameterId");

    // Quillon::Gui::CreateBitrateUIValueFormatter()
    void* factorySymbol = dlsym(library, "_ZN7Quillon3Gui29CreateBitrateUIValueFormatterEv");
    ASSERT_NE(factorySymbol, nullptr) << dlerror();
    const auto factory = reinterpret_cast<Quillon::Gui::UIValueFormatter* (*)()>(factorySymbol);
    std::unique_ptr<Quillon::Gui::UIValueFormatter> formatter(factory());
    ASSERT_NE(formatter, nullptr);
    EXPECT_EQ(formatter->FormatValue(Quillon::Core::Property(128500)), "128.5");
    formatter.reset();

    EXPECT_EQ(dlclose(library), 0) << dlerror();
}

#else

TEST(LibraryLoad, ConstantAndFactoryAreReachableByName)
{
    GTEST_SKIP() << "loads the library through the POSIX loader";
}

#endif

} // namespace
