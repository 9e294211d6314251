// CLurFastestReporter: the console reporter of the benchmarks that compare
// two implementations side by side.  The runs are repeated and interleaved;
// repeated runs show only their aggregates, and for each benchmark the time
// per iteration of its fastest repetition is kept (the one least disturbed
// by other work on the machine) for the ratio tables.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class CLurFastestReporter : public benchmark::ConsoleReporter {
public:
    enum EClock {
        kCpuTimeInRunUnit,  // CPU time, in the run's own unit
        kWallSeconds,       // wall-clock time in seconds (other processes count)
    };

    explicit CLurFastestReporter(EClock clock) : m_clock(clock) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        std::vector<Run> shown;
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1 || run.error_occurred)
                shown.push_back(run);
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            const double t = m_clock == kWallSeconds
                                 ? run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit)
                                 : run.GetAdjustedCPUTime();
            auto it = m_times.find(name);
            if (it == m_times.end() || t < it->second)
                m_times[name] = t;
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    // The fastest time of the named benchmark; -1 when it never ran.
    double time_of(const std::string &name) const
    {
        auto it = m_times.find(name);
        return it != m_times.end() ? it->second : -1.0;
    }

private:
    EClock m_clock;
    std::map<std::string, double> m_times;
};
