// Continuous beam of the statics stand-in against beam tables.
#include <gtest/gtest.h>

#include "statics.h"

namespace {

class BeamTest : public ::testing::Test {
 public:
  void TearDown() override { ITR_CLOSE(); }
  void beam(int n, float L, bool allFixed) {
    ITR_INIT();
    ITR_SETNFELD(n);
    for (int i = 1; i <= n; ++i) {
      ITR_SETFELDL(i, L);
      ITR_SETIY(i, 1000.0f);
    }
    ITR_SETALLELAGEREINGESPANNT(allFixed ? 1 : 0);
  }
};

// Fixed-end beam, point load P at a (b = L - a): R_A = P b² (3a + b) / L³.
TEST_F(BeamTest, FixedEndBeamWithAPointLoad) {
  beam(1, 4.0f, true);
  ITR_SETLAST(2, 1, 1.0f, 0.0f, 10.0f, 0.0f, 1);
  ITR_CALC();
  EXPECT_NEAR(DTR_CALCA(1, 1), 10.0 * 9.0 * 6.0 / 64.0, 1e-4);  // 8.4375
  EXPECT_NEAR(DTR_CALCA(1, 2), 10.0 - 8.4375, 1e-4);
  EXPECT_NEAR(DTR_CALCQX(1, 2.0f), 8.4375 - 10.0, 1e-4);
}

// Two equal spans, simply supported ends, uniform load: reactions 0.375 qL, 1.25 qL, 0.375 qL.
TEST_F(BeamTest, TwoSpanBeamUnderUniformLoad) {
  beam(2, 5.0f, false);
  for (int i = 1; i <= 2; ++i) ITR_SETLAST(1, i, 0.0f, 5.0f, 10.0f, 10.0f, 1);
  ITR_CALC();
  EXPECT_NEAR(DTR_CALCA(1, 1), 0.375 * 50.0, 1e-3);
  EXPECT_NEAR(DTR_CALCA(1, 2), 1.25 * 50.0, 1e-3);
  EXPECT_NEAR(DTR_CALCA(1, 3), 0.375 * 50.0, 1e-3);
}

// Cantilever: the free end carries nothing, the support the whole load.
TEST_F(BeamTest, CantileverSpan) {
  beam(1, 2.0f, true);
  ITR_SETAUFL_R(1, 0);
  ITR_SETLAST(1, 1, 0.0f, 2.0f, 3.0f, 3.0f, 1);
  ITR_CALC();
  EXPECT_NEAR(DTR_CALCA(1, 1), 6.0, 1e-4);
  EXPECT_NEAR(DTR_CALCQX(1, 1.0f), 3.0, 1e-4);
  EXPECT_NEAR(DTR_CALCA(1, 2), 0.0, 1e-4);
}

TEST_F(BeamTest, NegligibleLoadsAndUnknownLoadCases) {
  beam(1, 4.0f, true);
  EXPECT_EQ(ITR_SETLAST(1, 1, 0.0f, 4.0f, 0.00005f, -0.0001f, 1), 0);
  EXPECT_EQ(ITR_SETLAST(1, 2, 0.0f, 4.0f, 1.0f, 0.0f, 2), 0);
  ITR_CALC();
  EXPECT_FLOAT_EQ(DTR_CALCQX(7, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(DTR_CALCQX(1, 9.0f), 0.0f);
}

}  // namespace
