// The progress window of a sheet's recalculation as a Qt window: a bar, the
// percentage and "Abbrechen", shown while the calculation runs and painted
// whenever it steps.
#pragma once

class ProgressDlg;
class QWidget;

// Makes the sheet editor show its progress window (beside parent, which may be null).
void install_progress_window(QWidget* parent = nullptr);
// The window shown now, null when none (tests look at it).
QWidget* shown_progress_window();
