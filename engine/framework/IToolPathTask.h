#pragma once
// A tool-path task: the unit of work one generation of a machining's tool
// path goes through. The strategy creates it on the main thread, the
// calculation runs it on a worker thread, and after the computed records have
// become stages it completes the path on the main thread.

#include "kavri/win/CString.h"

#include <memory>

class mwGeoLib;

namespace Kavri::Cam {
class IStrategy;
class StrategyContext;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW {

namespace Convert {
struct ToolpathData;
}  // namespace Convert

class ToolPathCalculator;

class IToolPathTask {
public:
    virtual ~IToolPathTask() = default;
    // The computed records, or none when the calculation produced no result.
    virtual std::shared_ptr<Convert::ToolpathData> Calculate(StrategyContext& context,
                                                            ToolPathCalculator& calculator) = 0;
    // A diagnostic dump of the task's calculation input into `folder`.
    virtual void WriteReport(const CString& folder) = 0;
    // The task's own fix-ups of the written stages, then the strategy's completion step.
    virtual void CompleteToolPath(StrategyContext& context, const IStrategy& strategy) = 0;
};

// A task that holds a calculation kernel object, which the strategy's
// converter fills before the task is calculated.
class IMwToolPathTask : public IToolPathTask {
public:
    virtual mwGeoLib& GetGeoLib() = 0;
};

}  // namespace Kavri::Cam::MW
