// Stand-ins for members of msvcp140.dll that the modules of this build import
// and that Wine's builtin msvcp140 only stubs (a call to a stub ends the
// process). Each is linked into every module in place of the import: its
// __imp_ pointer is defined here, so the linker takes it before the import
// library's. Microsoft's msvcp140.dll implements all of them; a build with
// Microsoft's toolset uses none of this. Each is shown by a test of the suite
// (see README.md).
#include <locale>
#include <regex>

namespace {

// std::_Xregex_error: the STL's regular expressions throw through it.
[[noreturn]] void __cdecl ThrowRegexError(const std::regex_constants::error_type code)
{
    throw std::regex_error(code);
}

// std::ctype<char>::classic_table: the STL's constructor of a ctype<char>
// with no table of its own calls it through the import (the class is
// imported). The header's own definition, as a free function.
const std::ctype_base::mask* __cdecl ClassicTable() noexcept
{
    return std::use_facet<std::ctype<char>>(std::locale::classic()).table();
}

} // namespace

extern "C" {
extern void* const guiint_imp_Xregex_error __asm__("__imp_?_Xregex_error@std@@YAXW4error_type@regex_constants@1@@Z");
void* const guiint_imp_Xregex_error = reinterpret_cast<void*>(&ThrowRegexError);
}

extern "C" {
extern void* const guiint_imp_classic_table __asm__("__imp_?classic_table@?$ctype@D@std@@SAPEBFXZ");
void* const guiint_imp_classic_table = reinterpret_cast<void*>(&ClassicTable);
}
