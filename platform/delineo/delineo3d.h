// The 3-D drawing control as a display list: profiles, extrusions, boxes,
// cylinders, dimensions, supports, loads and moment symbols are recorded as
// the calls they were (for tests) and as faces, lines and texts in space.
// A front end paints the list projected onto a plane (`project_sketch`): a
// parallel projection turned by two angles, far faces first.
// Coordinates: x along the beam, y across it, z downwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "delineo.h"

namespace delineo {

struct Point3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// One item of the 3-D list: a face (closed polygon), a line or a text.
struct Item3 {
    enum Kind { Face, Line, Text } kind = Face;
    std::uint32_t color = 0;
    bool filled = true;
    std::vector<Point3> points;  // a text: its anchor
    std::string text;
    double textHeight = 0.0;
};

class CDelineo3D {
public:
    void ResetView(bool resetCamera, bool fit, bool redraw);
    void SetBackground(std::uint32_t color);
    void SetWindowRect(short left, short top, short width, short height);
    void SetMaterial(std::uint32_t color, bool solid, const char* font, short fontSize, float textSize);
    void SetLineStyle(std::uint32_t color, bool solid, short width, float scale);
    void SetTitle(short position, const char* text);
    // A profile of n points (pairs y, z); returns its number (from 1).
    int CreateProfile(int n, const float* coordinates);
    // The body between two profiles placed across the axis at start and end
    // (a haunch when they differ); rotation about the axis in degrees.
    void Extrude(const Point3& start, const Point3& end, int profileStart, int profileEnd, float rotation);
    // A box of two corner points.
    void Box(const float corners[6], bool solid, bool outlined);
    void Cylinder(const Point3& position, const Point3& axis, float radius1, float radius2);
    void Arrow(const Point3& position, const Point3& direction, float size, float length, const char* text);
    void LineLoad(const Point3& start, const Point3& end, const Point3& direction, float size, float height1,
                  float height2, int arrows, const char* text1, const char* text2);
    void Dimension(const Point3& from, const Point3& to, const Point3& offset, const Point3& textDirection,
                   const char* text);
    void Support(const Point3& position, const Point3& translational, const Point3& rotational, float size,
                 bool filled);
    void MomentSymbol(const Point3& position, const Point3& components, float size, const char* textX,
                      const char* textY, const char* textZ);
    void Update();

    const std::vector<Call>& calls() const { return m_calls; }
    const std::vector<Item3>& items() const { return m_items; }
    std::uint32_t background() const { return m_background; }
    const std::string& title() const { return m_title; }
    // Whether the last ResetView asked for the camera to be reset.
    bool camera_reset() const { return m_cameraReset; }
    // A front end is told when a drawing is complete.
    std::function<void()> onChanged;

private:
    void record_call(const char* name, std::initializer_list<double> numbers,
                     std::initializer_list<const char*> texts = {});
    void add_face(std::vector<Point3> points, bool filled);
    void add_line(const Point3& a, const Point3& b);
    void add_text(const Point3& at, const std::string& text);
    void arrow(const Point3& tail, const Point3& tip, float head);
    std::vector<Call> m_calls;
    std::vector<Item3> m_items;
    std::vector<std::vector<float>> m_profiles;
    std::uint32_t m_color = 0;
    bool m_solid = true;
    double m_textSize = 0.0;
    std::uint32_t m_background = 0xFFFFFF;
    std::string m_title;
    bool m_cameraReset = false;
};

// A 3-D list projected: 2-D polygons, lines and texts (y upwards), far
// ones first.
struct Sketch2D {
    struct Shape {
        Item3::Kind kind = Item3::Face;
        std::uint32_t color = 0;
        bool filled = true;
        std::vector<double> x, y;
        std::string text;
        double textHeight = 0.0;
        double depth = 0.0;
    };
    std::vector<Shape> shapes;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;  // extents (all 0 when empty)
};

// The parallel projection seen from `yaw` degrees around the vertical and
// `pitch` degrees above the horizon; faces are shaded by their slope.
Sketch2D project_sketch(const CDelineo3D& sketch, double yaw, double pitch);

}  // namespace delineo
