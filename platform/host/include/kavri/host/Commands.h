#pragma once
// The host's command registry: plug-ins register commands by local number,
// with what running them does and when they are enabled.

#include "kavri/host/UniqueIdentifier.h"
#include "kavri/win/CString.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class CKvw32Doc;

// The enabled state the host asks a command's update function to set.
class CCmdUI {
public:
    void Enable(bool on = true) { enabled_ = on; }
    bool IsEnabled() const { return enabled_; }

private:
    bool enabled_ = true;
};

namespace Kavri::Cam {

using CommandExecute = std::function<void(CKvw32Doc* document, int argument)>;
using CommandUpdate = std::function<void(CKvw32Doc* document, CCmdUI* commandUi)>;

struct CommandInfo {
    int LocalId = 0;
    uint32_t GlobalId = 0;  // the host's own number of the command
    CString Caption;
    CString Description;
    CString Name;
    CommandExecute Execute;
    CommandUpdate Update;
    bool Flag = false;
};

class CommandRegisterHandler {
public:
    static CommandRegisterHandler& Instance();

    // False when the local number is taken or the command has no execute function.
    bool Register(int localId, CommandExecute execute, CommandUpdate update, const CString& caption,
                  const wchar_t* description, bool flag);
    bool Register2(int localId, CommandExecute execute, CommandUpdate update, const CString& caption,
                   const CString& description, const CString& name, bool flag);

    // A copy of the command's record, or nothing for an unknown number.
    std::optional<CommandInfo> GetInfoByLocalId(int localId) const;
    // The host's own number of a registered command (what menu items carry);
    // 0 for an unknown local number.
    static uint32_t GetIdGlobalByLocal(int localId);
    // In the order of registration.
    std::vector<CommandInfo> GetCommands() const;
    // Forgets every command (the host does so when it shuts its plug-ins down).
    void Clear();

private:
    bool Add(CommandInfo info);

    mutable std::mutex mutex_;
    std::vector<CommandInfo> commands_;
};

}  // namespace Kavri::Cam

namespace Kavri::Cam::UI {

// Starts the host's interactive creation of a machining of one strategy.
class CommandHelper {
public:
    // The host's document model installs how a machining is created in a document.
    using MachiningStarter = std::function<bool(CKvw32Doc& document, const UniqueIdentifier& strategy)>;
    static void SetMachiningStarter(MachiningStarter starter);

    // True when there is a document, the host can create machinings in it, and
    // a registered module offers the strategy.
    static bool CanStartMachiningCommand(CKvw32Doc* document, const UniqueIdentifier& strategy);
    static bool StartMachiningCommand(CKvw32Doc* document, const UniqueIdentifier& strategy);
};

}  // namespace Kavri::Cam::UI
