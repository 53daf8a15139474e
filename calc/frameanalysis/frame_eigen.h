// Eigenvalue analysis of the frame: profile stiffness matrix with all nodal
// degrees of freedom, lumped translational masses, subspace iteration with a
// generalised Jacobi solution of the projected problem.
#pragma once

#include <cstdint>

// mode 0 prepare (n = eigenvalues requested), 1 add an element matrix (n =
// element, data 12 x 12 global), 2 add a support matrix (n = node index,
// data 6 x 6), 3 add masses (n = node index, data x y z), 31 add six values
// at translations and rotations, 10 solve and write "DYNA", 11 read mode k
// at node n into data (six values), -1 release. See frame_eigen.cpp.
int32_t ravo_eigen(int32_t mode, int32_t n, int32_t k, double* data);
