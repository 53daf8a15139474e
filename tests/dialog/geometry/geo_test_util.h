// Shared checks of the geometry tests.
#pragma once

#include <gtest/gtest.h>

#include "geometry.h"

namespace geo_test {

inline void ExpectPoint(const geo::CGeoPoint& p, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

}  // namespace geo_test
