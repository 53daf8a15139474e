// The drawing surface of one report picture: integer plot coordinates turned
// into the logical units of a recording device context, a cache and three
// selection stacks of pens, brushes and fonts, primitives, texts, dimension
// lines, load symbols and the regions occupied by labels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gdi.h"
#include "plot_support.h"

constexpr int MAX_GDI = 1000;
constexpr int MAX_RECT = 100;

// Alignment codes of the labels.
enum : int { kAlignCentre = 0, kAlignLeft = 1, kAlignRight = 2 };

// The drawing colours with their flags, as the settings "Farbe1" ... "Farbe16" give them.
struct DrawingPalette {
    int flags[16] = {};
    gdi::Color colours[16] = {};
};

class C1Plot {
public:
    // dc: the target context (borrowed); model sizes in model units, device
    // sizes in device units (either of a pair may be 0 and is then derived).
    // colours: the palette of the drawing set-up (borrowed); without it the
    // surface reads the settings when it is first opened.
    C1Plot(gdi::DeviceContext* dc, double modelWidth, double modelHeight, int deviceWidth, int deviceHeight,
           double reserved, double textSize, double lineSize, int draw, int component, int sizeMode, int mapMode,
           const DrawingPalette* colours = nullptr);
    ~C1Plot();
    C1Plot(const C1Plot&) = delete;
    C1Plot& operator=(const C1Plot&) = delete;

    int Reset(gdi::DeviceContext* dc, double modelWidth, double modelHeight, int deviceWidth, int deviceHeight,
              double reserved, double textSize, double lineSize, int draw, int component, int sizeMode, int mapMode);
    int Open();

    // ---- transform
    int32_t dev(int32_t v) const { return static_cast<int32_t>(v * scale); }

    // ---- pens, brushes, fonts
    int SelectPen(int width, int colourIndex, gdi::Color colour, int solid);
    int SelectLinePen(int useLineUnit, int colourIndex, int solid);
    int SelectBrush(int colourIndex, gdi::Color colour, int pattern);
    int SelectFillBrush(int fillKind);
    int SelectFont(int height, double angle, int bold, int underline);
    int SelectStockPen2(int index);
    int SelectStockBrush(int index);
    int PopPen();
    int PopBrush();
    int PopFont();
    int CurrentIndex(int kind) const;
    int AdjustWidth(int width) const;
    int DeleteGdiObjects();

    // ---- primitives
    int MoveTo(int x, int y);
    int LineTo(int x, int y);
    int Polygon(const PlotPoint* points, int n);
    int Arc(int l, int t, int r, int b, int sx, int sy, int ex, int ey);
    int Ellipse(int l, int t, int r, int b, int reserved = 0);
    int Pie(int l, int t, int r, int b, int sx, int sy, int ex, int ey);
    int Rectangle(int l, int t, int r, int b);
    int Punkt(int x, int y);
    int Linie(int x1, int y1, int x2, int y2, int width, int colourIndex, gdi::Color colour);
    int Kreis(int x, int y, int diameter, int width, int colourIndex, gdi::Color colour);
    int DrehRechteck(int x1, int y1, int x2, int y2, int along, int across, int size1, int size2, int mode,
                     PlotPoint out[4]);
    int DrehRechteck2(int x1, int y1, int x2, int y2, int along, int across, int size1, int size2, int mode,
                      PlotPoint out[4]);
    int DrawBitmap(const std::string& name, int left, int top, int right, int bottom);
    int DrawSupportBitmap(int kind, int left, int top, int right, int bottom);
    int set_mix_copy();

    // ---- texts and dimensions
    int TextOut(int x, int y, const std::string& text);
    int MeasureText(std::string& text, PlotRect& rect, int format);
    int TextWidth(const std::string& text, int height, double reserved = 0.0);
    int TextAnLinie(int x1, int y1, int x2, int y2, const std::string& text, int height, int mode, int alignment,
                    int bold, int along, int gap);
    int TextWinkel(int x, int y, double angle, const std::string& text, int height, int mode, int alignment, int bold,
                   int along, int gap);
    // The two steps of TextWinkel: the width of the segment its label is laid
    // on (the text in the label's font, with a small allowance), and the label
    // placed on a segment of that width through the point.
    int label_width(const std::string& text, int height, double angle, int bold, int alignment);
    int text_on_segment(int x, int y, double angle, const std::string& text, int width, int height, int mode,
                        int alignment, int bold, int along, int gap);
    int TextStapel(int slot, int x, int y, const std::string& text, int step, int alignment, double margin);
    PlotPoint& Bemassung(PlotPoint& out, int x1, int y1, int x2, int y2, double value, int height, int offset,
                         const std::string& text);
    PlotPoint& BemassungParallel(PlotPoint& out, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                                 double value, int height, int offset, int mode, const std::string& text);
    PlotPoint& BemassungSenkrecht(PlotPoint& out, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                                  double value, int height, int offset, int mode, const std::string& text);

    // ---- load symbols
    int PlotLast(int slot, int kind, int x1, int y1, int x2, int y2, double spanLength, std::string text1,
                 std::string text2, double value1, double value2, double start, double length, int offset, int step,
                 int height, double referenceValue, int fontHeight, C1PlotLevelList& levels, int colourKind, int side,
                 int fromOffset);
    int SymbolEcken(int x1, int y1, int x2, int y2, int kind, int side, int offset, int height1, int height2,
                    PlotPoint corners[4]);
    int PlatziereInEbene(C1PlotLevelList& levels, int count, int kind, int x1, int y1, int x2, int y2,
                         double spanLength, double start, double end, int step, int side, int offset);
    int DrawLastSymbol(const PlotPoint c[4], double value1, double value2, const std::string& text1,
                       const std::string& text2, int fontHeight, int colourKind, int isPoint);
    int Pfeil(int x1, int y1, int x2, int y2, int head, int width, int colourKind);
    int BlockPfeil(int x1, int y1, int x2, int y2, int head, int width, int colourKind);
    int PlotEinzellast(int number, int x1, int y1, int x2, int y2, double spanLength, const std::string& text,
                       double value, double position, int size, double referenceValue, int fontHeight, int colourKind);
    int DrawZweiWerte(const PlotPoint c[4], double value1, double value2, const std::string& text1,
                      const std::string& text2, int fontHeight, int w1, int w2, int colourKind);
    int DrawMoment(PlotPoint a, PlotPoint b, double value, const std::string& text, int fontHeight, int colourKind,
                   double theta);
    int DrawSenkung(PlotPoint a, PlotPoint b, double value, const std::string& text, int fontHeight, int colourKind,
                    double theta);
    int DrawFlaeche(const PlotPoint c[4], const std::string& text1, int fontHeight, int colourKind);

    // ---- state read by the drawings
    gdi::DeviceContext* dc = nullptr;
    int extentX = 10000, extentY = 10000;
    int textUnit = 0, lineUnit = 0;
    double reserved = 0.0;
    double scale = 1.0;
    bool hasLastEnd = false;
    PlotPoint lastEnd;
    double lastEndValue = 0.0;
    int sizeMode = 0;
    int draw = 1;
    int component = 0;
    int openCounter = -1;
    std::array<int, 16> paletteFlags{};
    std::array<gdi::Color, 16> palette{};
    C1PlotRegion labelRegions[MAX_RECT];
    PlotRect labelRects[MAX_RECT];
    C1PlotRegionList occupied;
    gdi::Color fill1 = 0xFFDAB5, fill2 = 0xFFF2E6;
    uint8_t widthBoost = 0;

    struct CacheEntry {
        int kind = 0;  // 1 pen, 2 brush, 3 font, -1 stock pen, -2 stock brush
        int stock = 0;
        int penWidth = 0;
        gdi::Color colour = 0;
        int pattern = 0;
        int fontHeight = 0;
        double fontAngle = 0.0;
        int bold = 0, underline = 0, solid = 1;
        gdi::Handle object = 0;  // in the target context
    };
    int lastCache = -1;
    std::vector<CacheEntry> cache;

private:
    int select_cached(const CacheEntry& wanted, const char* operation, const char* cacheMessage);
    bool matches(const CacheEntry& a, const CacheEntry& b) const;
    void CreateGdiObject(CacheEntry& e);
    int pop_stack(int kind);
    gdi::Color palette_colour(int index, gdi::Color colour) const;
    int place_box(int x1, int y1, int x2, int y2, int w, int h, int L, int level, int mode, int alignment, int along,
                  int gap, PlotPoint corners[4]);

    const DrawingPalette* presetColours_ = nullptr;
    std::vector<gdi::Point> polygonPoints_;  // scratch of Polygon
    int stackTop_[3] = {-1, -1, -1};
    std::vector<int> stacks_[3];
};

// The fixed-point texts of the drawings.
std::string FormatLastWert(double x);
std::string FormatZahl(double x, int decimals, int allowWhole);
std::string format_printf(const char* format, double value);
std::string trim_blanks(const std::string& text);

// The vector symbols that stand for the named support, hinge, spring and
// settlement pictures. False when no symbol has that name.
bool draw_named_symbol(C1Plot& plot, const std::string& name, int left, int top, int right, int bottom);
bool has_named_symbol(const std::string& name);
// The support symbol of a code (the picture "BITMAP_AUFL<code>"); false when there is none.
bool draw_support_symbol(C1Plot& plot, int code, int left, int top, int right, int bottom);
bool has_support_symbol(int code);
