// The tool's work: search, set-up and the readable report of one printer,
// through a bound TIQ function table.
//
// The calls follow the road of a printer driver's configuration module: a
// search handle (find community, model filter, one find per transport), a
// probe handle per printer found (set-up, options, its system name), and
// the set-up handle of the chosen printer, whose options and tables are
// printed.  Every network wait is a call of the interface, bounded by the
// time-out and retries given; the result walks are bounded in count.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "CTiqToolOutput.h"
#include "TiqToolApi.h"
#include "TiqToolArgs.h"

struct TiqToolFound {
    int32_t transport;
    std::string address;      // as the search answered it (at most 63 characters)
    std::string modelName;
    std::string sysObjectID;
};

class CTiqToolReport {
public:
    CTiqToolReport(const TiqToolApi &api, const TiqToolOptions &options, CTiqToolOutput &out)
        : m_api(api), m_options(options), m_out(out)
    {
    }

    // Runs the search (with --find) and the report of the chosen printer:
    // 0 when every step succeeded, 1 otherwise (each failure is printed, and
    // the report goes on wherever a later step does not depend on it).
    int run();

    // The steps, public for tests.
    bool search(std::vector<TiqToolFound> *found);
    bool report_printer(const std::string &address, int32_t transport);

private:
    bool find_on(TIQHandle handle, int32_t transport, const char *address, std::vector<TiqToolFound> *found);
    bool probe(const TiqToolFound &printer, size_t number);
    int32_t set_up(TIQHandle handle, const char *address, int32_t transport);
    bool show_options(TIQHandle handle);
    bool show_input_trays(TIQHandle handle);
    bool show_output_trays(TIQHandle handle);
    bool show_toner(TIQHandle handle);
    bool show_alerts(TIQHandle handle);
    bool show_jobs(TIQHandle handle);
    bool count_of(const char *what, int32_t status, int32_t count);
    TIQUsmParam usm() const;

    const TiqToolApi &m_api;
    const TiqToolOptions &m_options;
    CTiqToolOutput &m_out;
};
