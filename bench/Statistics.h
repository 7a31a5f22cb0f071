#pragma once

#include <vector>

// Order statistics of a set of samples, nearest rank.
namespace Statistics {

// fraction 0..1; 0 for no samples.
double Percentile(std::vector<double> samples, double fraction);

inline double Median(std::vector<double> samples) {
    return Percentile(std::move(samples), 0.5);
}

}  // namespace Statistics
