// The values the parameter sweeps find at fault today (StrategySweep.h).

#include "StrategySweep.h"
#include "TestData.h"
#include "TestFiles.h"

#include <sstream>
#include <string>
#include <vector>

namespace Kavri::Testing {

const std::vector<KnownFault>& KnownSweepFaults() {
    static const std::vector<KnownFault> faults = [] {
        std::vector<KnownFault> read;
        for (const std::string& line : Lines(ReadFile(SourcePath("tests/e2e/sweep-known-faults.tsv")))) {
            if (line.empty() || line.starts_with('#')) continue;
            std::vector<std::string> cells;
            std::istringstream in(line);
            for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
            if (cells.size() == 4) read.push_back({cells[0], cells[1], cells[2], cells[3]});
        }
        return read;
    }();
    return faults;
}

const KnownFault* KnownSweepFault(const std::string& strategy, const std::string& document, const std::string& path) {
    for (const KnownFault& f : KnownSweepFaults())
        if (strategy == f.strategy && document == f.document && path == f.path) return &f;
    return nullptr;
}

}  // namespace Kavri::Testing
