// Adding to a usage series, and thinning it as it grows.
#include <cmath>

#include "platform/platform.h"
#include "probe/pinfo.h"

int32_t PStats::thinningCounter = 0;

namespace {

// Whether sample i survives a pass: by its age (hours behind the newest), the hours since its
// predecessor and how far it moved, as a share of the whole history's range. Hours are kept in
// single precision, as the series stores its values.
bool kept(float age, float gap, float change) {
    if (age > 25.0f)
        return false;
    if (age > 2.0f)
        return gap >= 0.05f && change >= 0.06f;
    if (age > 0.2f)
        return gap >= 0.008333333333333333f && change >= 0.04f;
    if (age > 0.02f)
        return gap >= 0.0008333333333333334f && change >= 0.02f;
    return true;
}

} // namespace

void PStats::add(float value) {
    withPrefix("PStats::add, ", [&] {
        if (!values.empty() && values.back().value == value)
            return;
        if (value < minValue)
            minValue = value;
        if (value > maxValue)
            maxValue = value;
        double at = platform().clock->Now();
        values.push_back({value, at});
        lastTime = at;
        if (state != P_NEW)
            state = P_CHANGED;

        int32_t before = thinningCounter++;
        if (before <= 100)
            return;
        // The sample that moves into position i after a removal waits for the next pass.
        for (size_t i = 1; i + 1 < values.size(); ++i) {
            thinningCounter = 0;
            float age = float((lastTime - values[i].time) * 24);
            float gap = float((values[i].time - values[i - 1].time) * 24);
            float change = maxValue > minValue
                               ? std::fabs(values[i].value - values[i - 1].value) / (maxValue - minValue)
                               : 0.0f;
            if (!kept(age, gap, change))
                eraseAt(values, i);
        }
    });
}
