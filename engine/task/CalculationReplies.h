#pragma once
// What the engine does with one message of the calculation worker: progress
// items go to the progress target and the strategy log, error items to the
// diagnostics log and, for kernel errors, back into a kernel exception.

#include "kavri/win/CString.h"

namespace Kavri::Cam {
class ILog;
class IProgress;
}  // namespace Kavri::Cam

namespace Kavri::Cam::Ipc {
class CInterProcessDataContainer;
}  // namespace Kavri::Cam::Ipc

namespace Kavri::Cam::MW {

// Relays the progress items of the messages of one calculation. The strategy
// log gets each operation's name once while it stays the same.
class CalculationProgress {
public:
    CalculationProgress(IProgress& target, ILog& log) : target_(target), log_(log) {}

    // A message without progress items changes nothing.
    void Handle(const Ipc::CInterProcessDataContainer& message);

private:
    IProgress& target_;
    ILog& log_;
    CString lastLogged_;
};

// False when the message reports no error. True when it reports a failure
// that is not the kernel's (the calculation has failed; the diagnostics log
// has a line). A kernel failure raises misc::mwException with the kernel's
// messages, translated where a translation exists.
bool HandleErrorReply(const Ipc::CInterProcessDataContainer& message);

}  // namespace Kavri::Cam::MW
