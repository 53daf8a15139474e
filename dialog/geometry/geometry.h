// Geometry objects of the dialog library: points, vectors, 4x4 matrices,
// placements (local frames), lines, arcs, polylines with bulges and planar
// polygons, with a raw little-endian binary form.
//
// Contract, common to every class here:
// - one tolerance, kGeoTolerance (1e-6), decides equality, zero length and
//   parallelism; mapped coordinates within 1e-15 of 0 become exactly 0;
// - operations that can fail return 1 on success and 0 on failure, and leave
//   their outputs untouched on failure;
// - objects are values: copies are deep, lists own their elements;
// - reading the binary form either succeeds whole or leaves the object as it
//   was and answers 0 (truncated or foreign data).
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace geo {

inline constexpr double kGeoTolerance = 1e-6;
inline constexpr double kSnapTolerance = 1e-15;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kHalfPi = 0.5 * kPi;

// Type ids carried by every object (3 and 10 belong to no class).
enum GeoTypeId : int32_t {
    kTypeObject = 0,
    kTypePoint = 1,
    kTypePointValue = 2,
    kTypeVector = 4,
    kTypeLine = 5,
    kTypePlacement = 6,
    kTypePolyline = 7,
    kTypeCurve = 8,
    kTypeArc = 9,
    kTypePolygon = 11,
};

// Byte streams of the binary form. Numbers are little-endian; a double is
// 8 bytes, a count 4 bytes; no header, no padding.
class GeoOutput {
public:
    virtual ~GeoOutput() = default;
    virtual bool put(const void* bytes, size_t n) = 0;
    bool put_double(double v);
    bool put_int32(int32_t v);
};

class GeoInput {
public:
    virtual ~GeoInput() = default;
    virtual bool get(void* bytes, size_t n) = 0;
    // Bytes that can still be read, or SIZE_MAX when the stream cannot tell.
    virtual size_t remaining() const = 0;
    bool get_double(double& v);
    bool get_int32(int32_t& v);
};

class MemoryOutput final : public GeoOutput {
public:
    bool put(const void* bytes, size_t n) override;
    const std::vector<unsigned char>& bytes() const { return data_; }

private:
    std::vector<unsigned char> data_;
};

class MemoryInput final : public GeoInput {
public:
    explicit MemoryInput(std::span<const unsigned char> data) : data_(data) {}
    bool get(void* bytes, size_t n) override;
    size_t remaining() const override { return data_.size() - pos_; }

private:
    std::span<const unsigned char> data_;
    size_t pos_ = 0;
};

class FileOutput final : public GeoOutput {
public:
    explicit FileOutput(std::FILE* f) : file_(f) {}
    bool put(const void* bytes, size_t n) override;

private:
    std::FILE* file_;
};

class FileInput final : public GeoInput {
public:
    explicit FileInput(std::FILE* f) : file_(f) {}
    bool get(void* bytes, size_t n) override;
    size_t remaining() const override;

private:
    std::FILE* file_;
};

class CGeoMatrix;
class CGeoPlacement;
class CGeoLine;

class CGeoObject {
public:
    CGeoObject() = default;
    virtual ~CGeoObject() = default;
    int32_t type_id() const { return type_id_; }

    // Binary form; the base class has no fields of its own.
    virtual int Write(GeoOutput& out) const;
    virtual int Read(GeoInput& in);
    int Write(std::FILE* f) const;
    int Read(std::FILE* f);

protected:
    explicit CGeoObject(int32_t type_id) : type_id_(type_id) {}
    int32_t type_id_ = kTypeObject;
};

class CGeoPoint : public CGeoObject {
public:
    double x = 0, y = 0, z = 0;

    CGeoPoint() : CGeoObject(kTypePoint) {}
    CGeoPoint(double ax, double ay, double az) : CGeoObject(kTypePoint), x(ax), y(ay), z(az) {}
    explicit CGeoPoint(const double xyz[3]) : CGeoPoint(xyz[0], xyz[1], xyz[2]) {}
    CGeoPoint(const CGeoPoint& o) : CGeoObject(kTypePoint), x(o.x), y(o.y), z(o.z) {}
    CGeoPoint& operator=(const CGeoPoint& o);

    bool operator==(const CGeoPoint& o) const;
    bool operator!=(const CGeoPoint& o) const { return !(*this == o); }
    CGeoPoint& operator+=(const CGeoPoint& o);
    CGeoPoint& operator-=(const CGeoPoint& o);
    CGeoPoint& operator*=(double f);
    CGeoPoint operator+(const CGeoPoint& o) const;
    CGeoPoint operator-(const CGeoPoint& o) const;
    CGeoPoint operator*(const CGeoPoint& o) const;
    CGeoPoint operator*(double f) const;

    void Set(double ax, double ay, double az);
    void Set(const double xyz[3]) { Set(xyz[0], xyz[1], xyz[2]); }
    void Set(const CGeoPoint& o) { Set(o.x, o.y, o.z); }
    void Get(double& ax, double& ay, double& az) const;
    double Length() const;
    double Distance(const CGeoPoint& o) const;
    static double Triple(const CGeoPoint& a, const CGeoPoint& b, const CGeoPoint& c);
    void ToDrawingPlane();
    static void SortMinMax(CGeoPoint& a, CGeoPoint& b);
    static void SortByAxis(CGeoPoint* points, int n, int axis);
    int RotateInPlane(double angle, const CGeoPlacement& placement);
    int RotateAbout(const CGeoPoint& pivot, double angle, const CGeoPlacement& placement);
    int IsOnSegment(const CGeoPoint& a, const CGeoPoint& b) const;
    int IsOnSegment(const CGeoLine& line) const;
    int IsInside(const class CGeoPolygon& polygon) const;

    int Write(GeoOutput& out) const override;
    int Read(GeoInput& in) override;
    using CGeoObject::Read;
    using CGeoObject::Write;

protected:
    CGeoPoint(int32_t type_id, double ax, double ay, double az) : CGeoObject(type_id), x(ax), y(ay), z(az) {}
};

class CGeoVector : public CGeoPoint {
public:
    CGeoVector() : CGeoPoint(kTypeVector, 0, 0, 0) {}
    CGeoVector(double ax, double ay, double az) : CGeoPoint(kTypeVector, ax, ay, az) {}
    explicit CGeoVector(const CGeoPoint& p) : CGeoPoint(kTypeVector, p.x, p.y, p.z) {}
    CGeoVector(const CGeoVector& v) : CGeoPoint(kTypeVector, v.x, v.y, v.z) {}
    CGeoVector& operator=(const CGeoVector& v);
    CGeoVector& operator=(const CGeoPoint& p) { return *this = CGeoVector(p); }

    CGeoVector operator+(const CGeoVector& o) const { return CGeoVector(x + o.x, y + o.y, z + o.z); }
    CGeoVector operator-(const CGeoVector& o) const { return CGeoVector(x - o.x, y - o.y, z - o.z); }
    CGeoVector operator*(double f) const { return CGeoVector(x * f, y * f, z * f); }

    double Dot(const CGeoVector& o) const;
    CGeoVector Cross(const CGeoVector& o) const;
    double Length(double f = 1.0) const;
    int IsZero() const;
    int SetLength(double l);
    CGeoPoint ScaledPoint(double f) const;
    int AngleTo(const CGeoVector& o, double& angle) const;
    int AngleInPlane(double& angle, const CGeoPlacement& placement) const;
    int IsParallel(const CGeoVector& o, double& ratio) const;
    int IsParallelWithin(const CGeoVector& o, double& ratio, double tolerance) const;
    int IsAxisParallel() const;
    int TurnDirection(const CGeoVector& o, int& code, const CGeoPlacement& placement) const;
    int Perpendicular(CGeoVector& result, double length, const CGeoPlacement& placement) const;
    int EqualsWithin(const CGeoVector& o) const;
};

class CGeoPointValue : public CGeoPoint {
public:
    double w = 0;

    CGeoPointValue() : CGeoPoint(kTypePointValue, 0, 0, 0) {}
    CGeoPointValue(double ax, double ay, double az, double aw) : CGeoPoint(kTypePointValue, ax, ay, az), w(aw) {}
    CGeoPointValue(const double xyz[3], double aw) : CGeoPointValue(xyz[0], xyz[1], xyz[2], aw) {}
    CGeoPointValue(const CGeoPoint& p, double aw) : CGeoPointValue(p.x, p.y, p.z, aw) {}
    CGeoPointValue(const CGeoPointValue& o) : CGeoPointValue(o.x, o.y, o.z, o.w) {}
    CGeoPointValue& operator=(const CGeoPointValue& o);
    void Assign(const CGeoPointValue& o) { *this = o; }

    bool operator==(const CGeoPointValue& o) const;
    bool operator!=(const CGeoPointValue& o) const { return !(*this == o); }
    CGeoPointValue& operator+=(const CGeoPoint& o);
    CGeoPointValue& operator-=(const CGeoPoint& o);
    CGeoPointValue operator+(const CGeoPoint& o) const;
    CGeoPointValue operator-(const CGeoPoint& o) const;
    void Set(double ax, double ay, double az, double aw);
    void Set(const double xyz[3], double aw) { Set(xyz[0], xyz[1], xyz[2], aw); }
    void Set(const CGeoPoint& p, double aw) { Set(p.x, p.y, p.z, aw); }

    int Write(GeoOutput& out) const override;
    int Read(GeoInput& in) override;
    using CGeoObject::Read;
    using CGeoObject::Write;
};

class CGeoMatrix {
public:
    double m[4][4];

    CGeoMatrix() { SetIdentity(); }
    CGeoMatrix(const CGeoMatrix& o) = default;
    CGeoMatrix& operator=(const CGeoMatrix& o) = default;
    virtual ~CGeoMatrix() = default;
    void CopyData(const CGeoMatrix& o) { *this = o; }

    void SetIdentity();
    CGeoMatrix operator*(const CGeoMatrix& o) const;
    CGeoPoint Transform(const CGeoPoint& p) const;
    void SetTranslation(double tx, double ty, double tz);
    void SetTranslation(const CGeoPoint& p) { SetTranslation(p.x, p.y, p.z); }
    void SetScale(double sx, double sy, double sz);
    void SetRotationX(double a);
    void SetRotationY(double a);
    void SetRotationZ(double a);
    void Translate(double tx, double ty, double tz);
    void Translate(const CGeoPoint& p) { Translate(p.x, p.y, p.z); }
    void Scale(double sx, double sy, double sz);
    void Rotate(double ax, double ay, double az);
    int Invert(CGeoMatrix& result) const;

    virtual int Write(GeoOutput& out) const;
    virtual int Read(GeoInput& in);
    int Write(std::FILE* f) const;
    int Read(std::FILE* f);
};

class CGeoLine : public CGeoObject {
public:
    CGeoVector S, D;

    CGeoLine() : CGeoObject(kTypeLine) {}
    CGeoLine(const CGeoPoint& p1, const CGeoPoint& p2) : CGeoObject(kTypeLine) { SetPoints(p1, p2); }
    CGeoLine(const CGeoVector& start, const CGeoVector& direction) : CGeoObject(kTypeLine), S(start), D(direction) {}
    CGeoLine(const CGeoLine& o) : CGeoObject(kTypeLine), S(o.S), D(o.D) {}
    CGeoLine& operator=(const CGeoLine& o);
    void Assign(const CGeoLine& o) { *this = o; }

    void SetPoints(const CGeoPoint& p1, const CGeoPoint& p2);
    void SetStartDirection(const CGeoPoint& start, const CGeoPoint& direction);
    CGeoPoint StartPoint() const { return S; }
    CGeoPoint EndPoint() const { return S + D; }
    CGeoPoint PointAt(double t) const;
    double Length(double f = 1.0) const { return D.Length(f); }
    void Reversed(CGeoLine& out) const;
    void Reverse();
    int IsDegenerate() const;

    int AngleInPlane(double& angle, const CGeoPlacement& placement) const;
    int AngleTo(const CGeoLine& o, double& angle) const;
    int IntersectionParameter(const CGeoLine& o, double& t) const;
    int Intersect(const CGeoLine& o, CGeoPoint& point) const;
    int IntersectWithin(const CGeoLine& o, CGeoPoint& point, double tolerance) const;
    int CrossesSegment(const CGeoLine& o) const;
    int ParameterOf(const CGeoPoint& p, double& t, int bounded) const;
    int PerpendicularFrom(const CGeoPoint& p, CGeoLine& out) const;
    int Foot(const CGeoPoint& p, double& t, double* distance = nullptr) const;
    int ClosestPoint(const CGeoPoint& p, CGeoPoint& foot, double* distance = nullptr) const;
    int IsNearerToEnd(const CGeoPoint& p, int& flag) const;
    int DistanceTo(const CGeoLine& o, double& distance) const;
    int DistanceTo(const CGeoPoint& p, double& distance) const;
    int Offset(CGeoLine& out, double distance, const CGeoPlacement& placement) const;
    int PerpendicularAt(CGeoLine& out, double t, double length, const CGeoPlacement& placement) const;
    int AxisIntercept(CGeoPoint& out, int index) const;
    int IsPerpendicularInPlane(const CGeoLine& o, const CGeoPlacement& placement) const;
    int IsParallelInPlane(const CGeoLine& o, const CGeoPlacement& placement) const;
    int Union(const CGeoLine& o, CGeoLine& out) const;
    int ExtendTo(const CGeoLine& o, int at_end, CGeoLine& out, int within_this) const;
    int RotateAbout(double t, double angle, const CGeoPlacement& placement);

    int Write(GeoOutput& out) const override;
    int Read(GeoInput& in) override;
    using CGeoObject::Read;
    using CGeoObject::Write;
};

class CGeoPlacement : public CGeoObject {
public:
    CGeoVector O, X, Y;
    CGeoMatrix ToGlobalMatrix, ToLocalMatrix;

    CGeoPlacement() : CGeoObject(kTypePlacement) {}
    CGeoPlacement(const CGeoPoint& p0, const CGeoPoint& p1, const CGeoPoint& p2) : CGeoObject(kTypePlacement)
    {
        SetFromPoints(p0, p1, p2);
    }
    CGeoPlacement(const CGeoVector& o, const CGeoVector& xd, const CGeoVector& yd) : CGeoObject(kTypePlacement)
    {
        SetFromVectors(o, xd, yd);
    }
    CGeoPlacement(int principal, const CGeoPoint& origin) : CGeoObject(kTypePlacement)
    {
        SetPrincipal(principal, origin);
    }
    CGeoPlacement(const CGeoPlacement& o);
    CGeoPlacement& operator=(const CGeoPlacement& o);

    void SetFromPoints(const CGeoPoint& p0, const CGeoPoint& p1, const CGeoPoint& p2);
    void SetFromVectors(const CGeoPoint& o, const CGeoPoint& xd, const CGeoPoint& yd);
    void Assign(const CGeoPlacement& o) { SetFromVectors(o.O, o.X, o.Y); }
    void SetPrincipal(int index, const CGeoPoint& origin);

    int Update();
    int IsDegenerate() const;
    int ToGlobal(const CGeoPoint& local, CGeoPoint& global) const;
    int ToLocal(const CGeoPoint& global, CGeoPoint& local) const;
    int ToGlobal(CGeoPoint& p) const { return ToGlobal(CGeoPoint(p), p); }
    int ToLocal(CGeoPoint& p) const { return ToLocal(CGeoPoint(p), p); }
    // The same frame with its origin at the world origin: maps directions.
    CGeoPlacement axes_only() const;
    CGeoPoint PointAt(double u, double v) const;
    int PlaneCoordinates(const CGeoPoint& p, double& u, double& v) const;

    int IntersectLine(const CGeoLine& line, CGeoPoint& point) const;
    int NormalAt(double u, double v, CGeoLine& out) const;
    int Perpendicular(const CGeoPoint& p, CGeoLine& out) const;
    int SignedDistance(const CGeoPoint& p, double& distance) const;
    int DistanceToLine(const CGeoLine& line, double& distance) const;
    int AngleToLine(const CGeoLine& line, double& angle) const;
    int AngleToPlacement(const CGeoPlacement& other, double& angle) const;
    int ProjectLine(const CGeoLine& line, CGeoLine& out) const;
    int ProjectAndMergeLines(std::vector<CGeoLine>& lines) const;
    int TraceOfPlane(const CGeoPlacement& other, CGeoLine& out) const;
    int GetEdges(std::vector<CGeoLine>& edges) const;
    int CutByPlane(const CGeoPlacement& other, CGeoLine& out) const;
    int SegmentMissesPlane(const CGeoPoint& a, const CGeoPoint& b) const;

    void Translate(double dx, double dy, double dz);
    void Translate(const CGeoVector& v) { Translate(v.x, v.y, v.z); }
    void Scale(double sx, double sy, double sz);
    void Rotate(double ax, double ay, double az);
    void Transform(const CGeoMatrix& m);

    int Write(GeoOutput& out) const override;
    int Read(GeoInput& in) override;
    using CGeoObject::Read;
    using CGeoObject::Write;

protected:
    explicit CGeoPlacement(int32_t type_id) : CGeoObject(type_id) {}
    int read_placement(GeoInput& in, CGeoVector& o, CGeoVector& xd, CGeoVector& yd) const;
    int write_placement(GeoOutput& out) const;
};

class CGeoPolyline : public CGeoPlacement {
public:
    std::vector<CGeoPointValue> vertices;

    CGeoPolyline() : CGeoPlacement(kTypePolyline) {}
    CGeoPolyline(const CGeoPoint& p0, const CGeoPoint& p1, const CGeoPoint& p2) : CGeoPlacement(kTypePolyline)
    {
        SetFromPoints(p0, p1, p2);
    }
    CGeoPolyline(const CGeoVector& o, const CGeoVector& xd, const CGeoVector& yd) : CGeoPlacement(kTypePolyline)
    {
        SetFromVectors(o, xd, yd);
    }
    CGeoPolyline(int principal, const CGeoPoint& origin) : CGeoPlacement(kTypePolyline)
    {
        SetPrincipal(principal, origin);
    }
    explicit CGeoPolyline(const CGeoPlacement& p) : CGeoPlacement(kTypePolyline) { Assign(p); }
    CGeoPolyline(const CGeoPolyline& o);
    CGeoPolyline& operator=(const CGeoPolyline& o);

    int SegmentCount() const { return vertices.empty() ? 0 : static_cast<int>(vertices.size()) - 1; }
    int SegmentType(int i) const;
    int GetSegmentArc(int i, class CGeoArc& arc) const;
    int SetSegmentRadius(int i, double r);
    double SegmentLength(int i) const;
    int PointOnSegment(int i, double t, CGeoPoint& point) const;
    int ShortestExtension(const CGeoLine& line, int at_end, CGeoLine& out) const;
    int NearestStraightSegment(const CGeoPoint& p, CGeoLine& out) const;
    int Discretize(std::vector<CGeoPoint>& points, int k) const;

    int Write(GeoOutput& out) const override;
    int Read(GeoInput& in) override;
    using CGeoObject::Read;
    using CGeoObject::Write;

private:
    bool is_segment(int i) const { return i >= 0 && i < SegmentCount(); }
    CGeoLine chord_line(int i) const;  // local coordinates
    CGeoLine global_chord(int i) const;
};

class CGeoCurve : public CGeoPlacement {
public:
    CGeoCurve() : CGeoPlacement(kTypeCurve) {}
    CGeoCurve(const CGeoCurve& o) : CGeoPlacement(kTypeCurve) { Assign(o); }
    CGeoCurve& operator=(const CGeoCurve& o)
    {
        Assign(o);
        return *this;
    }

    virtual int IsDegenerate() const { return 0; }
    virtual int ParameterOf(const CGeoPoint&, double&, int) const { return 0; }
    virtual int IntersectLine(const CGeoLine&, std::vector<CGeoPoint>&) const { return 0; }
    virtual int Contains(const CGeoPoint&) const { return 0; }
    virtual void GetCenter(CGeoPoint& center) const { center = O; }

protected:
    explicit CGeoCurve(int32_t type_id) : CGeoPlacement(type_id) {}
    int placement_is_degenerate() const { return CGeoPlacement::IsDegenerate(); }
};

class CGeoArc : public CGeoCurve {
public:
    double radius = 0, start = 0, sweep = kTwoPi;

    CGeoArc() : CGeoCurve(kTypeArc) {}
    CGeoArc(const CGeoPoint& p0, const CGeoPoint& p1, const CGeoPoint& p2, double r, double s, double w)
        : CGeoCurve(kTypeArc)
    {
        Set(p0, p1, p2, r, s, w);
    }
    CGeoArc(const CGeoPlacement& p, double r, double s, double w) : CGeoCurve(kTypeArc) { Set(p, r, s, w); }
    CGeoArc(const CGeoPlacement& p, const CGeoPoint& p1, const CGeoPoint& p2, const CGeoPoint& p3) : CGeoCurve(kTypeArc)
    {
        SetThroughPoints(p, p1, p2, p3);
    }
    CGeoArc(const CGeoArc& o) : CGeoCurve(kTypeArc) { CopyFrom(o); }
    CGeoArc& operator=(const CGeoArc& o);

    int IsDegenerate() const override;
    int ParameterOf(const CGeoPoint& p, double& a, int bounded) const override;
    int IntersectLine(const CGeoLine& line, std::vector<CGeoPoint>& points) const override;
    int Contains(const CGeoPoint& p) const override;
    void GetCenter(CGeoPoint& center) const override { center = O; }

    virtual void CopyFrom(const CGeoArc& o);
    virtual void Set(const CGeoPlacement& p, double r, double s, double w);
    virtual void Set(const CGeoPoint& p0, const CGeoPoint& p1, const CGeoPoint& p2, double r, double s, double w);
    virtual void SetRadiusAndAngles(double r, double s, double w);
    void SetThroughPoints(const CGeoPlacement& p, const CGeoPoint& p1, const CGeoPoint& p2, const CGeoPoint& p3);

    CGeoPoint PointAtAngle(double a) const;
    CGeoPoint StartPoint() const { return PointAtAngle(0); }
    int IsFullCircle() const;
    int IntersectLine(const CGeoLine& line, CGeoPoint& p1, CGeoPoint& p2) const;
    int IntersectArc(const CGeoArc& other, CGeoPoint& p1, CGeoPoint& p2) const;
    int NearestIntersection(const CGeoLine& line, int near_start, CGeoPoint& point) const;
    int NearestIntersection(const CGeoArc& arc, int near_start, CGeoPoint& point) const;
    int ExtendTo(const CGeoLine& line, int at_end, CGeoLine& out) const;
    int DistanceTo(const CGeoPoint& p, double& distance, int* side = nullptr) const;
    int NearestAngle(const CGeoPoint& p, double& angle, double* distance = nullptr) const;
    int ClosestPoint(const CGeoPoint& p, CGeoPoint& point, double* distance = nullptr) const;
    int IsInSecondHalf(const CGeoPoint& p, int& flag) const;
    int IsNearerToEnd(const CGeoPoint& p) const;
    int Tangent(double a, double length, CGeoLine& out) const;
    int ToLines(std::vector<CGeoLine>& lines, int k) const;
    int Discretize(std::vector<CGeoPoint>& points, int k) const;
    int ChordAngle(double chord, double& angle) const;

    int Write(GeoOutput& out) const override;
    int Read(GeoInput& in) override;
    using CGeoObject::Read;
    using CGeoObject::Write;

private:
    int choose_nearest(int count, const CGeoPoint& p1, const CGeoPoint& p2, int near_start, CGeoPoint& point) const;
};

class CGeoPolygon : public CGeoCurve {
public:
    int32_t valid = 0;
    std::vector<double> coordinates;  // x0, y0, x1, y1, ... local to the placement

    CGeoPolygon() : CGeoCurve(kTypePolygon) {}
    CGeoPolygon(const CGeoPlacement& p, const double* xs, const double* ys, int n) : CGeoCurve(kTypePolygon)
    {
        Set(p, xs, ys, n);
    }
    CGeoPolygon(const CGeoPlacement& p, const std::vector<CGeoPoint>& points) : CGeoCurve(kTypePolygon)
    {
        Set(p, points);
    }
    CGeoPolygon(const CGeoPlacement& p, const std::vector<CGeoPointValue>& points) : CGeoCurve(kTypePolygon)
    {
        Set(p, points);
    }
    CGeoPolygon(const CGeoPlacement& p, const CGeoPoint* points, int n) : CGeoCurve(kTypePolygon) { Set(p, points, n); }
    CGeoPolygon(const CGeoPolygon& o) : CGeoCurve(kTypePolygon) { Assign(o); }
    CGeoPolygon& operator=(const CGeoPolygon& o);

    void Set(const CGeoPlacement& p, const double* xs, const double* ys, int n);
    void Set(const CGeoPlacement& p, const std::vector<CGeoPoint>& points);
    void Set(const CGeoPlacement& p, const std::vector<CGeoPointValue>& points);
    void Set(const CGeoPlacement& p, const CGeoPoint* points, int n);
    void Assign(const CGeoPolygon& o);
    void CopyCoordinates(const CGeoPolygon& o) { coordinates = o.coordinates; }
    void SetCoordinate(int i, double value);
    int Validate();

    int PointCount() const { return static_cast<int>(coordinates.size() / 2); }
    CGeoPoint LocalPoint(int i) const;
    CGeoPoint GlobalPoint(int i) const;
    double SignedArea() const;

    int IsDegenerate() const override { return valid == 0; }
    int ParameterOf(const CGeoPoint& p, double& t, int bounded) const override;
    int IntersectLine(const CGeoLine& line, std::vector<CGeoPoint>& points) const override;
    int Contains(const CGeoPoint& p) const override;
    void GetCenter(CGeoPoint& center) const override;
    virtual int ContainsLocal(double lx, double ly) const;

private:
    CGeoLine global_edge(int k) const;
    CGeoLine local_edge(int k) const;
    void remove_point(int i);
};

// Numeric and angle helpers.
double RoundTo(double x, int16_t n);
double RoundedModulo(double a, double b, int16_t n);
int RoundToStep(int k, double& x);
int IsRightAngleMultiple(double a, double& remainder);
double NormalizeAngle(double a);
int IsUprightAngle(double a);
double UprightAngle(double a);
int AngleQuadrant(double a);
int ArcSegmentCount(double sweep, int k);
void Swap(double& a, double& b);
void Swap(int32_t& a, int32_t& b);
void Swap(unsigned char& a, unsigned char& b);
void SortPair(double& a, double& b);
void SortPair(int32_t& a, int32_t& b);
void SortPairDescending(double& a, double& b);
void SortPairDescending(int32_t& a, int32_t& b);
void ShellSort(double* values, int n, int ascending = 0);
void ShellSort(int32_t* values, int n, int ascending = 0);
int SolveCubic(double a, double b, double c, double d, double roots[3]);

// The most pieces one arc is ever cut into; a larger request is capped.
inline constexpr int kMaxArcSegments = 1 << 16;

// The library's global objects, built on first use.
const CGeoPlacement& WorldXY();
const CGeoPlacement& WorldZX();
const CGeoPlacement& WorldYZ();
const CGeoPlacement& NullPlacement();
const CGeoPoint& WorldOrigin();
const CGeoLine& NullLine();

// Whole-buffer helpers: the object's bytes, and a read that must use all of them.
std::vector<unsigned char> to_bytes(const CGeoObject& object);
std::vector<unsigned char> to_bytes(const CGeoMatrix& matrix);
int from_bytes(CGeoObject& object, std::span<const unsigned char> bytes);
int from_bytes(CGeoMatrix& matrix, std::span<const unsigned char> bytes);

}  // namespace geo
