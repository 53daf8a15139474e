// The action dialog (510, "Einwirkungen definieren"): the combination settings
// of the position's actions. Works on the position's data with a copy taken
// before the run; Cancel puts the copy back, its norm included.
#pragma once

#include "lk_data.h"
#include "ui.h"

#include <string>

class LKDlg : public ui::CDialog {
public:
    enum : int {
        IDD = 510,
        kGammaInf = 11110,
        kGammaSup = 11111,
        kHeight = 11129,
        kHeightLabel = 11130,
        kViewRules = 11054,
        kMakeRules = 11055,
    };
    // gamma_G,sup = 1.5 instead of 1.35 (DIN EN 12811)
    static constexpr double kScaffoldFactor = 1.5 / 1.35;

    LKDlg();
    const char* ClassName() const override { return "LKDlg"; }
    // Sets the position's data and takes the copy that Cancel restores.
    void SetData(CLKData* data);
    bool OnInitDialog() override;
    void DoDataExchange(ui::CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;

    CLKData* m_pData = nullptr;
    CLKData m_copy;
    int m_bGammaInf = 1, m_bGammaSup = 0;
    std::string m_height;

private:
    void StoreSettings();
};
