#pragma once
// The generic tool-path task: one kernel calculation of a machining. The
// strategy's converter fills its kernel object; the calculation goes through
// the calculation client; after the records have become stages, the task adds
// the spindle, coolant and rapid stages and hands over to the strategy's own
// completion step.

#include "engine/framework/IToolPathTask.h"
#include "engine/framework/ToolPathTaskContext.h"

#include <memory>
#include <optional>

namespace Kavri::Cam {
class ToolPath;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW {

class MwToolPathTask : public IMwToolPathTask {
public:
    // Takes the context over and creates the kernel object (millimetre data).
    explicit MwToolPathTask(ToolPathTaskContext&& context);
    ~MwToolPathTask() override;

    std::shared_ptr<Convert::ToolpathData> Calculate(StrategyContext& context,
                                                    ToolPathCalculator& calculator) override;
    // Dumps the kernel object into the folder, named after the machining.
    void WriteReport(const CString& folder) override;
    void CompleteToolPath(StrategyContext& context, const IStrategy& strategy) override;
    mwGeoLib& GetGeoLib() override { return *geoLib_; }

    const ToolPathTaskContext& GetContext() const { return context_; }

    // Inserts after the first stage, in this order: the spindle speed of the
    // kernel object with the direction given (the kernel's when none),
    // coolant mode and type 0, and a rapid stage when the path has a start
    // move. An empty path gets nothing.
    static void InsertSpindleCoolantAndRapid(ToolPath& path, const mwGeoLib& geoLib,
                                             std::optional<int> spindleDirection = std::nullopt);
    // The spindle direction a turning machining sets itself (its regime's);
    // none for machinings whose kernel object carries it.
    static std::optional<int> OwnSpindleDirection(Machining& machining);
    // The machining's name, shortened so that the dump's path stays within the
    // length the dump folder leaves (blanks at the end of a shortened name removed).
    static CString ShortenReportName(const CString& name, const CString& folder);

private:
    ToolPathTaskContext context_;
    std::unique_ptr<mwGeoLib> geoLib_;
};

}  // namespace Kavri::Cam::MW
