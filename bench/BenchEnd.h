#pragma once

#include <functional>
#include <vector>

// What a benchmark program made (connections, generated sets, temporary folders) is released here, in reverse
// order, before the application object ends: nothing static outlives it, and nothing is left on disk.
inline std::vector<std::function<void()>> &benchEndSteps()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

inline void atBenchEnd(std::function<void()> step)
{
    benchEndSteps().push_back(std::move(step));
}

inline void runBenchEnd()
{
    std::vector<std::function<void()>> &steps = benchEndSteps();
    while (!steps.empty()) {
        std::function<void()> step = std::move(steps.back());
        steps.pop_back();
        step();
    }
}
