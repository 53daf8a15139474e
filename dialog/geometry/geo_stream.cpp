// Binary form of the geometry objects: raw little-endian numbers, no header.
// A read goes into a copy first, so a truncated or foreign stream leaves the
// object as it was.
#include <bit>
#include <cstring>
#include <limits>

#include "geometry.h"

namespace geo {

namespace {

static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559, "IEEE-754 doubles expected");

template <typename T>
T to_little_endian(T v)
{
    if constexpr (std::endian::native == std::endian::little) {
        return v;
    } else {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
        std::memcpy(&v, b, sizeof(T));
        return v;
    }
}

constexpr size_t kVertexBytes = 4 * sizeof(double);

bool put_point(GeoOutput& out, const CGeoPoint& p)
{
    return out.put_double(p.x) && out.put_double(p.y) && out.put_double(p.z);
}

bool get_point(GeoInput& in, CGeoPoint& p) { return in.get_double(p.x) && in.get_double(p.y) && in.get_double(p.z); }

}  // namespace

bool GeoOutput::put_double(double v)
{
    v = to_little_endian(v);
    return put(&v, sizeof v);
}

bool GeoOutput::put_int32(int32_t v)
{
    v = to_little_endian(v);
    return put(&v, sizeof v);
}

bool GeoInput::get_double(double& v)
{
    double r;
    if (!get(&r, sizeof r)) return false;
    v = to_little_endian(r);
    return true;
}

bool GeoInput::get_int32(int32_t& v)
{
    int32_t r;
    if (!get(&r, sizeof r)) return false;
    v = to_little_endian(r);
    return true;
}

bool MemoryOutput::put(const void* bytes, size_t n)
{
    const auto* b = static_cast<const unsigned char*>(bytes);
    data_.insert(data_.end(), b, b + n);
    return true;
}

bool MemoryInput::get(void* bytes, size_t n)
{
    if (n > remaining()) return false;
    std::memcpy(bytes, data_.data() + pos_, n);
    pos_ += n;
    return true;
}

bool FileOutput::put(const void* bytes, size_t n) { return file_ && std::fwrite(bytes, 1, n, file_) == n; }

bool FileInput::get(void* bytes, size_t n) { return file_ && std::fread(bytes, 1, n, file_) == n; }

size_t FileInput::remaining() const { return std::numeric_limits<size_t>::max(); }

int CGeoObject::Write(GeoOutput&) const { return 1; }
int CGeoObject::Read(GeoInput&) { return 1; }

int CGeoObject::Write(std::FILE* f) const
{
    FileOutput out(f);
    return Write(out);
}

int CGeoObject::Read(std::FILE* f)
{
    FileInput in(f);
    return Read(in);
}

int CGeoPoint::Write(GeoOutput& out) const { return put_point(out, *this) ? 1 : 0; }

int CGeoPoint::Read(GeoInput& in)
{
    CGeoPoint p;
    if (!get_point(in, p)) return 0;
    x = p.x, y = p.y, z = p.z;
    return 1;
}

int CGeoPointValue::Write(GeoOutput& out) const { return put_point(out, *this) && out.put_double(w) ? 1 : 0; }

int CGeoPointValue::Read(GeoInput& in)
{
    CGeoPointValue p;
    if (!get_point(in, p) || !in.get_double(p.w)) return 0;
    *this = p;
    return 1;
}

int CGeoLine::Write(GeoOutput& out) const { return put_point(out, S) && put_point(out, D) ? 1 : 0; }

int CGeoLine::Read(GeoInput& in)
{
    CGeoVector s, d;
    if (!get_point(in, s) || !get_point(in, d)) return 0;
    S = s, D = d;
    return 1;
}

int CGeoPlacement::write_placement(GeoOutput& out) const
{
    return put_point(out, O) && put_point(out, X) && put_point(out, Y) ? 1 : 0;
}

int CGeoPlacement::read_placement(GeoInput& in, CGeoVector& o, CGeoVector& xd, CGeoVector& yd) const
{
    return get_point(in, o) && get_point(in, xd) && get_point(in, yd) ? 1 : 0;
}

int CGeoPlacement::Write(GeoOutput& out) const { return write_placement(out); }

// Curves and polygons share this form: only the frame is stored.
int CGeoPlacement::Read(GeoInput& in)
{
    CGeoVector o, xd, yd;
    if (!read_placement(in, o, xd, yd)) return 0;
    SetFromVectors(o, xd, yd);
    return 1;
}

int CGeoPolyline::Write(GeoOutput& out) const
{
    if (!write_placement(out)) return 0;
    if (vertices.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
    if (!out.put_int32(static_cast<int32_t>(vertices.size()))) return 0;
    for (const CGeoPointValue& v : vertices)
        if (!v.Write(out)) return 0;
    return 1;
}

int CGeoPolyline::Read(GeoInput& in)
{
    CGeoVector o, xd, yd;
    int32_t count = 0;
    if (!read_placement(in, o, xd, yd) || !in.get_int32(count)) return 0;
    // A negative count, or one that the rest of the stream cannot hold, is not
    // a polyline of this form.
    if (count < 0) return 0;
    if (in.remaining() != std::numeric_limits<size_t>::max() &&
        static_cast<size_t>(count) > in.remaining() / kVertexBytes)
        return 0;
    std::vector<CGeoPointValue> read;
    read.reserve(std::min<size_t>(static_cast<size_t>(count), 4096));
    for (int32_t i = 0; i < count; ++i) {
        CGeoPointValue v;
        if (!v.Read(in)) return 0;
        read.push_back(v);
    }
    SetFromVectors(o, xd, yd);
    vertices = std::move(read);
    return 1;
}

int CGeoArc::Write(GeoOutput& out) const
{
    return write_placement(out) && out.put_double(radius) && out.put_double(start) && out.put_double(sweep) ? 1 : 0;
}

int CGeoArc::Read(GeoInput& in)
{
    CGeoVector o, xd, yd;
    double r, s, w;
    if (!read_placement(in, o, xd, yd) || !in.get_double(r) || !in.get_double(s) || !in.get_double(w)) return 0;
    SetFromVectors(o, xd, yd);
    radius = r, start = s, sweep = w;
    return 1;
}

int CGeoMatrix::Write(GeoOutput& out) const
{
    for (const auto& row : m)
        for (double v : row)
            if (!out.put_double(v)) return 0;
    return 1;
}

int CGeoMatrix::Read(GeoInput& in)
{
    double r[4][4];
    for (auto& row : r)
        for (double& v : row)
            if (!in.get_double(v)) return 0;
    std::memcpy(m, r, sizeof m);
    return 1;
}

int CGeoMatrix::Write(std::FILE* f) const
{
    FileOutput out(f);
    return Write(out);
}

int CGeoMatrix::Read(std::FILE* f)
{
    FileInput in(f);
    return Read(in);
}

std::vector<unsigned char> to_bytes(const CGeoObject& object)
{
    MemoryOutput out;
    object.Write(out);
    return out.bytes();
}

std::vector<unsigned char> to_bytes(const CGeoMatrix& matrix)
{
    MemoryOutput out;
    matrix.Write(out);
    return out.bytes();
}

namespace {

template <typename T>
int read_whole(T& object, std::span<const unsigned char> bytes)
{
    // A trial read into a copy must use every byte; only then is the object
    // itself read (assignment would re-normalise arcs and revalidate polygons).
    MemoryInput trial(bytes);
    T copy(object);
    if (!copy.Read(trial) || trial.remaining() != 0) return 0;
    MemoryInput in(bytes);
    return object.Read(in);
}

}  // namespace

int from_bytes(CGeoObject& object, std::span<const unsigned char> bytes)
{
    // Read into the object itself only after a trial read of the same class
    // has used every byte.
    switch (object.type_id()) {
    case kTypePoint:
        return read_whole(static_cast<CGeoPoint&>(object), bytes);
    case kTypeVector:
        return read_whole(static_cast<CGeoVector&>(object), bytes);
    case kTypePointValue:
        return read_whole(static_cast<CGeoPointValue&>(object), bytes);
    case kTypeLine:
        return read_whole(static_cast<CGeoLine&>(object), bytes);
    case kTypePlacement:
        return read_whole(static_cast<CGeoPlacement&>(object), bytes);
    case kTypePolyline:
        return read_whole(static_cast<CGeoPolyline&>(object), bytes);
    case kTypeArc:
        return read_whole(static_cast<CGeoArc&>(object), bytes);
    case kTypePolygon:
        return read_whole(static_cast<CGeoPolygon&>(object), bytes);
    case kTypeObject:
        return bytes.empty() ? 1 : 0;
    default: {
        MemoryInput in(bytes);
        return object.Read(in) && in.remaining() == 0 ? 1 : 0;
    }
    }
}

int from_bytes(CGeoMatrix& matrix, std::span<const unsigned char> bytes) { return read_whole(matrix, bytes); }

}  // namespace geo
