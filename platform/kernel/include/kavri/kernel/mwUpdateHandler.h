#pragma once
// The kernel's update handler: receives progress while a tool path
// is calculated and is asked whether the calculation should stop.

#include "kavri/kernel/mwAutoPointer.h"
#include "kavri/kernel/mwDefs.h"

namespace cadcam {
class mwToolPath;
}

// The progress record of one report, as 32-bit integers.
struct mwProgressInfo {
    int objectId = 0;             // identifier of the object being processed; 0 when none
    int currentObjectNumber = 0;  // number of the object being processed
    int totalObjectCount = 0;     // number of objects of the operation; 0 when none
    int operationId = 0;          // identifier of the current operation; 0 when none
    int operationPercentage = -1; // progress of the current operation; -1 when none
};

class mwUpdateHandler {
public:
    // Slot 0: a progress report with the overall percentage (0 to 100).
    virtual void ReportProgress(const mwProgressInfo& info, int overallPercentage) {
        (void)info;
        (void)overallPercentage;
    }
    // Slot 1: asked between steps; true stops the calculation (it then raises
    // misc::mwException with code mwErrorCodes::Aborted).
    virtual bool IsAborted() { return false; }
    // Slot 2: receives the finished tool path (a reference-counted object, by value).
    virtual void ReceiveToolPath(misc::mwAutoPointer<cadcam::mwToolPath> toolPath) { (void)toolPath; }
    // Slot 3: the calculation begins.
    virtual void CalculationStarted() {}
    // Slot 4: a further yes/no query: whether intermediate results are wanted.
    virtual bool WantsIntermediateResults() { return false; }
    // Slots 5 to 7: further notifications.
    virtual void CalculationFinished() {}
    virtual void Warning(const misc::mwstring& text) { (void)text; }
    virtual void OperationChanged(int operationId) { (void)operationId; }
    // Slot 8.
    virtual ~mwUpdateHandler() = default;
};
