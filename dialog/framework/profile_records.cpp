#include "profile_records.h"

#include <cmath>

void CalcTorsionConstant(const VsxSqs& sqs, VsxTqs& tqs, double r)
{
    constexpr double kSame = 1e-5;
    if (sqs.kind != 0 || sqs.Ptyp != 0) return;
    if (std::fabs(sqs.bo - sqs.bu) >= kSame || std::fabs(sqs.to - sqs.tu) >= kSame) return;
    const double tf = sqs.to, tw = sqs.ts, b = sqs.bo, hw = sqs.hs;
    if (tf <= 0.0 || b <= 0.0 || 2.0 * r + tf <= 0.0) return;
    const double D = ((tw / 4.0 + r) * tw + (tf + r) * (tf + r)) / (2.0 * r + tf);
    const double alpha = (0.1 * r / tf + 0.145) * tw / tf;
    const double flange = b * tf * tf * tf / 3.0 * (1.0 - 0.63 * tf / b);
    tqs.It = 2.0 * (alpha * std::pow(D, 4) + flange) + hw * tw * tw * tw / 3.0;
}
