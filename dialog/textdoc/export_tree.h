// The export value tree of a position ("exports") and the progress window
// of a sheet's calculation.
#pragma once

#include "ui.h"

#include <cstdint>
#include <functional>
#include <string>

// Writes one export value below parent: each "\"-separated level of path but
// the last is a "folder" found by its "desc"; the "value" is found by its
// description, or added.
void WriteExportValueTree(int32_t parent, const std::string& path, const std::string& description,
                          const std::string& varName, double value, const std::string& unit);

// A modeless progress window. It disables its owner while it is shown. It
// dispatches no input of other windows while a calculation runs: `repaint`
// (set by a front end) may only repaint, so the user cannot close or change
// the document mid-calculation.
class ProgressDlg : public ui::CDialog {
public:
    static constexpr int kBar = 11000;
    static constexpr int kPercent = 11001;
    static constexpr int kTemplate = 504;

    explicit ProgressDlg(int captionId = 0);
    ~ProgressDlg() override;
    const char* class_name() const override { return "ProgressDlg"; }

    // owner: the control that stands for the owner window (its enabled state).
    bool Create(ui::CControl* owner);
    bool OnInitDialog() override;
    void OnCancel() override { m_bCancelled = 1; }
    void DestroyWindow();
    bool exists() const { return m_bCreated; }

    void SetRange(int low, int high);
    void SetStep(int step);
    int StepIt();
    int get_pos() const { return m_nPos; }
    void PumpMessages();
    void UpdatePercent(int position);

    int m_nCaptionId = 505;
    int m_nLow = 0, m_nHigh = 100, m_nStep = 10;
    int m_bCancelled = 0;
    int m_bOwnerDisabled = 0;
    ui::CControl* m_pOwner = nullptr;
    std::string m_sCaption;
    std::function<void()> repaint;

private:
    int m_nPos = 0;
    bool m_bCreated = false;
};
