/*
 * Picks the sample at rank ceil(fraction * count): 0.5 of 4 samples gives rank 2, the second
 * smallest.
 */
#include "bench/Statistics.h"

#include <algorithm>
#include <cmath>

namespace Statistics {

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) {
        return 0;
    }
    const double rank = std::ceil(fraction * double(samples.size()));
    // Fraction 0 gives rank 0, raised here to 1, the smallest sample.
    const auto index = std::clamp<std::size_t>(std::size_t(rank), 1, samples.size()) - 1;
    std::nth_element(samples.begin(), samples.begin() + index, samples.end());
    return samples[index];
}

}  // namespace Statistics
