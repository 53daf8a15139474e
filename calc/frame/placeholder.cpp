#include <cstdint>
// Entry of the calculation library; the driver comes with the frame.
extern "C" void LINTRA_Calc(int32_t document, int32_t flag) { (void)document; (void)flag; }
