// Label placement: labels beside a reference line are moved away from it,
// band by band ("level"), until they cover no label placed before them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

struct LabelPoint {
    int32_t x = 0, y = 0;
};

class CLabelBox {
public:
    // Corners in 1/10000 drawing units, kept on the 1/100 grid; ring order.
    void FromCoords(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3, int64_t x4, int64_t y4);
    bool Overlaps(const CLabelBox& other) const;
    bool IsDegenerate() const;
    bool SameCorners(const CLabelBox& other) const;
    // Near start, far start, near end, far end (1/10000 units).
    static void BoxAlongLine(const int64_t q1[2], const int64_t q2[2], int64_t offset, int64_t height, int64_t out[8]);

    LabelPoint corners[4];
};

struct CLabelPlacer {
    std::vector<CLabelBox> boxes;
    std::vector<int32_t> levels;
    int count = 0;
    // The boxes of each level (level 1 first) by the left edge of their bounds,
    // with the widest bounds of the level: a new label is compared only with
    // the boxes of a level whose bounds reach across its own.
    struct Level {
        std::multimap<int64_t, int> byLeft;
        int64_t widest = 0;
    };
    std::vector<Level> index;
    // The level of the last label placed on each band geometry (ends on the line and
    // height): a label of the same geometry clashes on every level below it (labels are
    // only ever added), so its search starts there and a stack in one place grows
    // linearly.
    std::map<std::array<int64_t, 5>, int> lastLevelOfGeometry;
};

double LineAngle(double x1, double y1, double x2, double y2);
double PlaceLabelAlongLine(CLabelPlacer& placer, const double p1[2], const double p2[2], double lineLength, double from,
                           double to, double labelHeight);
double PlaceLabelOnAxis(CLabelPlacer& placer, double lineStart, double lineEnd, double from, double to,
                        double labelHeight, double margin);
