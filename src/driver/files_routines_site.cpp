// The paths of the web server of this installation, the "localpc" label. They
// are build settings (CMake cache variables ERAZ_WWW_*); the defaults are those
// of a local Windows web server.
#include "driver/files_routines.h"

#include <array>

#ifndef ERAZ_WWW_PLOT_URL
#define ERAZ_WWW_PLOT_URL "/cgi-bin/PlotGraph.exe"
#endif
#ifndef ERAZ_WWW_BASE_URL
#define ERAZ_WWW_BASE_URL "/projects/raz/"
#endif
#ifndef ERAZ_WWW_TEMP_URL
#define ERAZ_WWW_TEMP_URL "/projects/raz/temp/"
#endif
#ifndef ERAZ_WWW_BASE_DIR
#define ERAZ_WWW_BASE_DIR "C:\\www\\projects\\raz\\"
#endif
#ifndef ERAZ_WWW_TEMP_DIR
#define ERAZ_WWW_TEMP_DIR "C:\\www\\projects\\raz\\temp\\"
#endif
#ifndef ERAZ_WWW_RESULTS_DIR
#define ERAZ_WWW_RESULTS_DIR "C:\\www\\projects\\raz\\temp\\"
#endif

namespace FILES_ROUTINES {

std::string_view SITEPATH(int64 i) {
  static constexpr std::array<std::string_view, 6> kPaths = {ERAZ_WWW_PLOT_URL, ERAZ_WWW_BASE_URL,
                                                             ERAZ_WWW_TEMP_URL, ERAZ_WWW_BASE_DIR,
                                                             ERAZ_WWW_TEMP_DIR, ERAZ_WWW_RESULTS_DIR};
  if (i < 1 || i > 6) return {};
  return kPaths[static_cast<std::size_t>(i - 1)];
}

}  // namespace FILES_ROUTINES
