#include "delineo.h"

#include <gtest/gtest.h>

TEST(Delineo, RecordsOperationsWithTheStyleInForce)
{
    delineo::CDelineo2D g;
    int changes = 0;
    g.onChanged = [&] { ++changes; };
    g.SetColor(delineo::Rgb(255, 90, 90), 2, 3, 0);
    const double x[] = {0, 1, 1}, y[] = {0, 0, 2};
    g.Polygon(3, x, y);
    g.Line(-1, 0, 4, 5);
    g.Text(2, 2, 90, 0.5, "Mmax");
    ASSERT_EQ(g.Operations().size(), 4u);
    EXPECT_EQ(g.Operations()[1].color, delineo::Rgb(255, 90, 90));
    EXPECT_EQ(g.Operations()[1].fillStyle, 3);
    EXPECT_EQ(g.Operations()[3].text, "Mmax");
    double x0, y0, x1, y1;
    ASSERT_TRUE(g.Bounds(x0, y0, x1, y1));
    EXPECT_EQ(x0, -1);
    EXPECT_EQ(y1, 5);
    EXPECT_EQ(changes, 4);
    double picked = 0;
    g.onClick = [&](double px, double) { picked = px; };
    g.Click(3.5, 1);
    EXPECT_EQ(picked, 3.5);
    g.Clear();
    EXPECT_FALSE(g.Bounds(x0, y0, x1, y1));
}
