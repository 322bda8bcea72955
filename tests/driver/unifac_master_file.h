// A small UNIFAC master coefficient file shared by the tests that run the
// programs with an organic compound of the UNIFAC model.
#pragma once

namespace eraz_test {

// UNIFAC groups of Hansen et al., Ind. Eng. Chem. Res. 30 (1991) 2352: R and
// Q of CH3, CH2, OH and H2O, and the interaction parameters a_mn (K) of the
// main groups CH2 (1), OH (5) and H2O (7).
inline constexpr const char* kMasterFile =
    "C UNIFAC groups of the organic runs\n"
    "    11  CH3                                       0.9011  0.848\n"
    "    12  CH2                                       0.6744  0.540\n"
    "    50  OH                                        1.0000  1.200\n"
    "    70  H2O                                       0.92    1.40\n"
    "- END\n"
    "   1   5   986.5\n"
    "   1   7   1318.0\n"
    "   5   1   156.4\n"
    "   5   7   353.5\n"
    "   7   1   300.0\n"
    "   7   5   -229.1\n"
    "- END\n";

}  // namespace eraz_test
