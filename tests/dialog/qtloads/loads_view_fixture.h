// What the load dialogs' window tests share: the source folder, a position
// that is always plausible, and a window shown on the offscreen platform.
#pragma once

#include "base_data.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

namespace loads_view_fixture {

inline std::string source_dir()
{
    const char* dir = std::getenv("LINTRA_SOURCE_DIR");
    return dir ? dir : LINTRA_TEST_SOURCE_DIR;
}

class Position : public CBaseData {
public:
    bool CheckPlausibility(std::vector<std::string>&, int) override { return true; }
};

inline void show(QWidget& widget)
{
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
}

}  // namespace loads_view_fixture
