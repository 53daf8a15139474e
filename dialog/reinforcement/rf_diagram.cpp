// Diagrams of the reinforcement proposal: required against provided areas.
#include "rf_data.h"

bool RFData::DiagramDue(int index) const
{
    if (index == 1 || index == 2) return BendingListsProposed();
    if (index == 4) return !pathReqShearAS.empty();
    return false;
}

void RFData::CreatePictures(std::string /*names*/[5], double /*widths*/[5], const std::string& /*folder*/) {}
