// Debian ships {fmt} only as a shared library, and header-only use slows every compilation.
// Taking their addresses here compiles, once, the two functions that <fmt/core.h> calls.
#define FMT_HEADER_ONLY
#include <fmt/core.h>

[[gnu::used]] std::string (*const formatter)(fmt::string_view, fmt::format_args) = fmt::vformat;
[[gnu::used]] const auto assertion = fmt::detail::assert_fail;
