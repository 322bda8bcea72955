// A record of the registrations that the organic set-up hands to the density
// and surface-tension stores (new uncharged solutes, solids and salts), for
// tests that check what each store was given and in which order. Nothing is
// recorded unless a test sets ORGANIC_REGISTRATIONS::Log.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/real.h"

namespace ORGANIC_REGISTRATIONS {

// One call: the routine's name and its arguments by kind, in argument order.
struct Registration {
  std::string routine;
  std::vector<std::string> texts;
  std::vector<real> reals;
  std::vector<int64> integers;
};

// When set, every registration is appended here.
inline std::vector<Registration>* Log = nullptr;

inline void record(Registration r) {
  if (Log != nullptr) Log->push_back(std::move(r));
}

}  // namespace ORGANIC_REGISTRATIONS
