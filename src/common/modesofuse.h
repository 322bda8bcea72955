// How the program is used, fixed when it is built: "file" (batch), "www" (CGI)
// or "dll" (called by another program with the problem in arrays).
#pragma once

#include <string_view>

// Sources that do not depend on the setting are compiled once for all three
// settings; one that reached this header would carry one setting into the
// others. The build sorts the sources by their includes when it is
// configured: after adding this include to a source, configure again.
#ifdef ERAZ_SETTING_FREE
#error "a source compiled once for every setting includes the setting: run cmake again to compile it per setting"
#endif

#ifndef ERAZ_MODE_NAME
#define ERAZ_MODE_NAME "file"
#endif

namespace MODESOFUSE {

inline constexpr std::string_view Mode = ERAZ_MODE_NAME;

inline constexpr bool ModeIsFile = (Mode == "file");
inline constexpr bool ModeIsWww = (Mode == "www");
inline constexpr bool ModeIsDll = (Mode == "dll");
static_assert(ModeIsFile || ModeIsWww || ModeIsDll, "Mode is file, www or dll");

}  // namespace MODESOFUSE
