#include "kavri/host/Commands.h"

#include "kavri/host/Modules.h"

#include <algorithm>

namespace Kavri::Cam {
namespace {
// Host command numbers of plug-in commands start above the host's own.
constexpr uint32_t kFirstPluginCommand = 0x8000;
}  // namespace

CommandRegisterHandler& CommandRegisterHandler::Instance() {
    static CommandRegisterHandler handler;
    return handler;
}

bool CommandRegisterHandler::Register(int localId, CommandExecute execute, CommandUpdate update,
                                      const CString& caption, const wchar_t* description, bool flag) {
    CommandInfo info;
    info.LocalId = localId;
    info.Caption = caption;
    info.Description = CString(description);
    info.Execute = std::move(execute);
    info.Update = std::move(update);
    info.Flag = flag;
    return Add(std::move(info));
}

bool CommandRegisterHandler::Register2(int localId, CommandExecute execute, CommandUpdate update,
                                       const CString& caption, const CString& description, const CString& name,
                                       bool flag) {
    CommandInfo info;
    info.LocalId = localId;
    info.Caption = caption;
    info.Description = description;
    info.Name = name;
    info.Execute = std::move(execute);
    info.Update = std::move(update);
    info.Flag = flag;
    return Add(std::move(info));
}

bool CommandRegisterHandler::Add(CommandInfo info) {
    std::lock_guard lock(mutex_);
    if (!info.Execute) return false;
    if (std::any_of(commands_.begin(), commands_.end(), [&](const CommandInfo& c) { return c.LocalId == info.LocalId; }))
        return false;
    info.GlobalId = kFirstPluginCommand + static_cast<uint32_t>(info.LocalId);
    commands_.push_back(std::move(info));
    return true;
}

std::optional<CommandInfo> CommandRegisterHandler::GetInfoByLocalId(int localId) const {
    std::lock_guard lock(mutex_);
    for (const CommandInfo& c : commands_)
        if (c.LocalId == localId) return c;
    return std::nullopt;
}

uint32_t CommandRegisterHandler::GetIdGlobalByLocal(int localId) {
    const auto info = Instance().GetInfoByLocalId(localId);
    return info ? info->GlobalId : 0;
}

std::vector<CommandInfo> CommandRegisterHandler::GetCommands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

void CommandRegisterHandler::Clear() {
    std::lock_guard lock(mutex_);
    commands_.clear();
}

}  // namespace Kavri::Cam

namespace Kavri::Cam::UI {
namespace {
std::mutex& StarterMutex() {
    static std::mutex mutex;
    return mutex;
}

CommandHelper::MachiningStarter& Starter() {
    static CommandHelper::MachiningStarter starter;
    return starter;
}

bool SomeModuleOffers(const UniqueIdentifier& strategy) {
    for (IModule* module : Modules::Instance().GetModules()) {
        IStrategyFactory* factory = module->GetStrategyFactory();
        if (!factory) continue;
        VectorAddOnlyContainer<UniqueIdentifier> ids;
        factory->GetSupportedStrategies(ids);
        if (std::find(ids.Items().begin(), ids.Items().end(), strategy) != ids.Items().end()) return true;
    }
    return false;
}

CommandHelper::MachiningStarter CurrentStarter() {
    std::lock_guard lock(StarterMutex());
    return Starter();
}
}  // namespace

void CommandHelper::SetMachiningStarter(MachiningStarter starter) {
    std::lock_guard lock(StarterMutex());
    Starter() = std::move(starter);
}

bool CommandHelper::CanStartMachiningCommand(CKvw32Doc* document, const UniqueIdentifier& strategy) {
    return document && CurrentStarter() && SomeModuleOffers(strategy);
}

bool CommandHelper::StartMachiningCommand(CKvw32Doc* document, const UniqueIdentifier& strategy) {
    if (!CanStartMachiningCommand(document, strategy)) return false;
    return CurrentStarter()(*document, strategy);
}

}  // namespace Kavri::Cam::UI
