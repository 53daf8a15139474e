// The preview of a beam position on screen: the preview window's tabs, the
// elevation (picks and drags edit the position), the 3-D sketch and the
// report with its pictures, shown through DialogView.
#pragma once

#include <memory>

class BeamPreview;
class DialogView;
class QWidget;

// A view of the preview; the preview must outlive it.
std::unique_ptr<DialogView> make_beam_preview_view(BeamPreview& preview, QWidget* parent = nullptr);
