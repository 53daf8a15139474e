// The raw binary form: sizes, bit-exact round trips, truncated and foreign data.
#include <cmath>
#include <cstring>
#include <limits>

#include "geo_test_util.h"

using namespace geo;

namespace {

template <typename T>
void ExpectRoundTripsBitExactly(const T& original, size_t expected_size)
{
    const std::vector<unsigned char> bytes = to_bytes(original);
    ASSERT_EQ(bytes.size(), expected_size);
    T copy;
    ASSERT_EQ(from_bytes(copy, bytes), 1);
    EXPECT_EQ(to_bytes(copy), bytes);
}

// Every prefix of the bytes is refused and leaves the reader as it was.
template <typename T>
void ExpectTruncationsRefused(const T& original)
{
    const std::vector<unsigned char> bytes = to_bytes(original);
    for (size_t n = 0; n < bytes.size(); ++n) {
        T reader;
        const std::vector<unsigned char> before = to_bytes(reader);
        EXPECT_EQ(from_bytes(reader, std::span(bytes.data(), n)), 0) << n;
        EXPECT_EQ(to_bytes(reader), before) << n;
    }
    std::vector<unsigned char> longer = bytes;
    longer.push_back(0);
    T reader;
    EXPECT_EQ(from_bytes(reader, longer), 0);
}

const double kOdd = std::nextafter(0.1, 1.0);

}  // namespace

TEST(GeoBinaryForm, EveryObjectRoundTripsBitExactly)
{
    ExpectRoundTripsBitExactly(CGeoPoint(kOdd, -0.0, 1e300), 24);
    ExpectRoundTripsBitExactly(CGeoVector(std::numeric_limits<double>::denorm_min(), 2, 3), 24);
    ExpectRoundTripsBitExactly(CGeoPointValue(1, 2, 3, kOdd), 32);
    ExpectRoundTripsBitExactly(CGeoLine(CGeoPoint(1, 2, 3), CGeoPoint(kOdd, 5, 6)), 48);
    ExpectRoundTripsBitExactly(CGeoPlacement(CGeoVector(1, 2, 3), CGeoVector(kOdd, 1, 0), CGeoVector(0, 1, 1)), 72);
    CGeoPolyline pl(WorldXY());
    ExpectRoundTripsBitExactly(pl, 76);
    pl.vertices = {CGeoPointValue(0, 0, 0, 1), CGeoPointValue(2, kOdd, 0, -0.5), CGeoPointValue(3, 3, 0, 0)};
    ExpectRoundTripsBitExactly(pl, 76 + 3 * 32);
    CGeoArc arc(WorldXY(), 1.5, 1.0, 2.0);
    arc.start = kOdd;  // values as stored, not re-normalised on reading
    ExpectRoundTripsBitExactly(arc, 96);
    CGeoMatrix m;
    m.Rotate(0.1, 0.2, 0.3);
    m.m[3][0] = kOdd;
    ExpectRoundTripsBitExactly(m, 128);
}

TEST(GeoBinaryForm, LayoutIsLittleEndianInFieldOrder)
{
    const std::vector<unsigned char> bytes = to_bytes(CGeoPointValue(1, 2, 3, 4));
    double fields[4];
    std::memcpy(fields, bytes.data(), sizeof fields);
    EXPECT_EQ(fields[0], 1);
    EXPECT_EQ(fields[3], 4);
    CGeoPolyline pl(WorldXY());
    pl.vertices.resize(2);
    const std::vector<unsigned char> pb = to_bytes(pl);
    int32_t count;
    std::memcpy(&count, pb.data() + 72, 4);
    EXPECT_EQ(count, 2);
}

TEST(GeoBinaryForm, TruncatedDataIsRefused)
{
    ExpectTruncationsRefused(CGeoPoint(1, 2, 3));
    ExpectTruncationsRefused(CGeoPointValue(1, 2, 3, 4));
    ExpectTruncationsRefused(CGeoLine(CGeoPoint(1, 2, 3), CGeoPoint(4, 5, 6)));
    ExpectTruncationsRefused(CGeoPlacement(WorldZX()));
    CGeoPolyline pl(WorldXY());
    pl.vertices = {CGeoPointValue(0, 0, 0, 1), CGeoPointValue(2, 0, 0, 0)};
    ExpectTruncationsRefused(pl);
    ExpectTruncationsRefused(CGeoArc(WorldXY(), 1, 0, 1));
    CGeoMatrix m;
    m.m[0][3] = 7;
    ExpectTruncationsRefused(m);
}

TEST(GeoBinaryForm, ForeignVertexCountsAreRefused)
{
    std::vector<unsigned char> bytes = to_bytes(CGeoPolyline(WorldXY()));
    for (int32_t count : {-1, 1, 1 << 30, std::numeric_limits<int32_t>::max()}) {
        std::memcpy(bytes.data() + 72, &count, 4);
        CGeoPolyline reader;
        EXPECT_EQ(from_bytes(reader, bytes), 0) << count;
        EXPECT_TRUE(reader.vertices.empty());
    }
}

TEST(GeoBinaryForm, PlacementsDeriveTheirMatricesOnReading)
{
    const CGeoPlacement p(CGeoPoint(1, 1, 1), CGeoPoint(3, 1, 1), CGeoPoint(1, 1, 4));
    CGeoPlacement q;
    ASSERT_EQ(from_bytes(q, to_bytes(p)), 1);
    EXPECT_TRUE(q.O == p.O && q.X == p.X && q.Y == p.Y);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(q.ToGlobalMatrix.m[r][c], p.ToGlobalMatrix.m[r][c], 1e-12);

    // A default placement has identity matrices that were never derived; read
    // back, its matrices come from its zero vectors.
    CGeoPlacement d;
    ASSERT_EQ(from_bytes(d, to_bytes(CGeoPlacement())), 1);
    EXPECT_EQ(d.ToGlobalMatrix.m[0][0], 0.0);
}

TEST(GeoBinaryForm, PolygonKeepsItsPointsOverARead)
{
    const std::vector<CGeoPoint> pts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    CGeoPolygon reader(WorldXY(), pts);
    ASSERT_EQ(reader.valid, 1);
    const CGeoPolygon other(CGeoPlacement(CGeoVector(0, 0, 5), CGeoVector(1, 0, 0), CGeoVector(0, 1, 0)),
                            std::vector<CGeoPoint>{});
    const std::vector<unsigned char> bytes = to_bytes(other);
    EXPECT_EQ(bytes.size(), 72u);
    ASSERT_EQ(from_bytes(reader, bytes), 1);
    EXPECT_EQ(reader.O.z, 5);
    EXPECT_EQ(reader.PointCount(), 3);
    EXPECT_EQ(reader.valid, 1);
}

TEST(GeoBinaryForm, FileStreamsGiveTheSameBytes)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    const CGeoArc arc(WorldXY(), 2, 0.5, 1);
    ASSERT_EQ(arc.Write(f), 1);
    std::rewind(f);
    std::vector<unsigned char> bytes(200);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    EXPECT_EQ(bytes, to_bytes(arc));
    std::rewind(f);
    CGeoArc back;
    ASSERT_EQ(back.Read(f), 1);
    EXPECT_EQ(back.radius, 2);
    CGeoArc beyond;
    EXPECT_EQ(beyond.Read(f), 0);  // end of file
    std::fclose(f);
}
