#pragma once
// What the generation of a tool path needs from the calculation pipeline:
// running a task's calculation with a calculation client made for that one
// call, and writing computed records into a machining as its new tool path.
// The pipeline installs itself when the engine library is loaded; until one
// is installed, generation reports that tool paths cannot be calculated.

#include "kavri/host/Stages.h"

#include <memory>

namespace Kavri::Cam {
class Machining;
class StrategyContext;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW {

namespace Convert {
struct ToolpathData;
}  // namespace Convert

class IToolPathTask;

class IToolPathPipeline {
public:
    virtual ~IToolPathPipeline() = default;
    // Creates the calculation client (starting the worker), lets the task
    // calculate through it and destroys the client (ending a worker that still
    // runs) before returning. None when the calculation produced no result.
    virtual std::shared_ptr<Convert::ToolpathData> Calculate(IToolPathTask& task, StrategyContext& context) = 0;
    // Resets the machining's tool path and writes the records into it as
    // stages, mapped from the path's coordinate system to global coordinates.
    // The new path has `watch` set as its edit watch before the first stage
    // is written, and keeps it.
    virtual void WriteToolPath(const Convert::ToolpathData& result, Machining& machining,
                               ToolPath::EditWatch watch) = 0;
};

// The installed pipeline, or null.
IToolPathPipeline* GetToolPathPipeline();
// Installs a pipeline (null removes it); answers the previous one.
IToolPathPipeline* SetToolPathPipeline(IToolPathPipeline* pipeline);

}  // namespace Kavri::Cam::MW
