#include "engine/framework/ToolPathPipeline.h"

#include <atomic>

namespace Kavri::Cam::MW {
namespace {
std::atomic<IToolPathPipeline*>& Installed() {
    static std::atomic<IToolPathPipeline*> pipeline{nullptr};
    return pipeline;
}
}  // namespace

IToolPathPipeline* GetToolPathPipeline() { return Installed().load(); }

IToolPathPipeline* SetToolPathPipeline(IToolPathPipeline* pipeline) { return Installed().exchange(pipeline); }

}  // namespace Kavri::Cam::MW
