// SPDX-License-Identifier: MIT
#pragma once
// Timing helpers shared by the benchmark drivers.

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace bench {

// How long f() takes, in milliseconds.
template <class F>
double millis(F&& f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The middle figure of a run of rounds.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace bench
