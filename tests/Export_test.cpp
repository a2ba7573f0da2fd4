// The library as a module loads it by name: the exported symbols under their
// mangled names, with nothing but the loader's interface.

#include "testing/DecoratedNames.h"
#include "testing/SharedLibrary.h"

#include <Gui/Interfaces/UIValueFormatter.h>
#include <Quillon/Core/Property.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(LibraryLoad, ConstantAndFactoryAreReachableByName)
{
    testsupport::SharedLibrary library(GUIINT_LIBRARY);
    ASSERT_TRUE(library.IsOpen()) << library.Error();

    const std::string* constant = library.StringConstant(testsupport::names::keyParameterId);
    ASSERT_NE(constant, nullptr) << library.Error();
    EXPECT_EQ(*constant, "parameterId");

    void* factorySymbol = library.Symbol(testsupport::names::createBitrateFormatter);
    ASSERT_NE(factorySymbol, nullptr) << library.Error();
    const auto factory = reinterpret_cast<Quillon::Gui::UIValueFormatter* (*)()>(factorySymbol);
    std::unique_ptr<Quillon::Gui::UIValueFormatter> formatter(factory());
    ASSERT_NE(formatter, nullptr);
    EXPECT_EQ(formatter->FormatValue(Quillon::Core::Property(128500)), "128.5");
    formatter.reset();

    EXPECT_TRUE(library.Close()) << library.Error();
    // This program links the library, so it stays.
    EXPECT_TRUE(testsupport::SharedLibrary::IsLoaded(GUIINT_LIBRARY));
}

} // namespace
