// The enhanced metafiles this system writes (the report's drawings) read
// back into a 2-D display list, so that the front end paints them with the
// same painter as the live drawings, and rendered as an image for the
// report view.
#pragma once

#include <QImage>

#include <cstddef>
#include <string>

namespace delineo {
class CDelineo2D;
}

// Reads the records of a metafile into the drawing (logical units, y
// downwards); the picture's bounds come back in x0 .. y1. False when the
// bytes are no metafile.
bool read_metafile_drawing(const unsigned char* data, std::size_t size, delineo::CDelineo2D& drawing, double& x0,
                           double& y0, double& x1, double& y1);

// The metafile painted into an image of the given size in pixels (the
// picture stretched to it); a null image when the bytes are no metafile.
QImage render_metafile(const unsigned char* data, std::size_t size, int width, int height);

// The picture group of an RTF text ("{\pict\emfblip\picw..\picwgoal.. HEX}")
// rendered at its goal size (twips at 96 dpi) times zoom / 100; a null image
// for any other picture.
QImage render_rtf_picture(const std::string& group, int zoom);
