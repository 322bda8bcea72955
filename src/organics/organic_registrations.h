// The registrations of the organic compounds' new species with the density
// and surface-tension stores: uncharged solutes, solids and salts. (New ions go
// to the density models' ion tables through DENSITY_RELATED::ADDION.) A test
// may set ORGANIC_REGISTRATIONS::Log to see what each call was handed, in order.
#pragma once

#include "density/density_a.h"
#include "density/density_n.h"
#include "density/density_s.h"
#include "density/registration_log.h"
#include "density/surftension_related.h"
