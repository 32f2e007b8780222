#pragma once
// A strategy's tool-path task with its kernel input converted, or none with
// the reason in the diagnostic log: the one way the turning and axial hole
// strategies hand out their tasks.

#include "engine/task/MwToolPathTask.h"
#include "engine/task/TaskNotCalculated.h"

#include <memory>

namespace Kavri::Cam::MW {

// The generic task with its kernel object filled; none, with the reason in
// the diagnostic log, when there is no conversion or it fails.
inline std::shared_ptr<IToolPathTask> CreateConvertedTask(ToolPathTaskContext&& context,
                                                          bool (*convert)(ToolPathTaskContext&, mwGeoLib&),
                                                          const wchar_t* kind) {
    auto task = std::make_shared<MwToolPathTask>(std::move(context));
    ToolPathTaskContext taskContext = task->GetContext();
    const wchar_t* reason = nullptr;
    if (!convert)
        reason = L"this build cannot convert it for the calculation";
    else if (!convert(taskContext, task->GetGeoLib()))
        reason = taskContext.GetTool() ? L"its geometry gives nothing to machine; check the diameters and the axis"
                                       : L"it has no tool; choose a tool for it";
    if (!reason) return task;
    LogTaskNotCalculated(taskContext, kind, reason);
    return nullptr;
}

// The same for a conversion that says why it failed.
inline std::shared_ptr<IToolPathTask> CreateExplainedTask(ToolPathTaskContext&& context,
                                                          bool (*convert)(ToolPathTaskContext&, mwGeoLib&, CString&),
                                                          const wchar_t* kind) {
    auto task = std::make_shared<MwToolPathTask>(std::move(context));
    ToolPathTaskContext taskContext = task->GetContext();
    CString reason;
    if (convert(taskContext, task->GetGeoLib(), reason)) return task;
    LogTaskNotCalculated(taskContext, kind, reason.GetString());
    return nullptr;
}

}  // namespace Kavri::Cam::MW
