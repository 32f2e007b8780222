#pragma once
// The host's CAM settings the modules follow: whether the host runs in its
// debug or developer mode, which offers the developer commands, and the
// folder the developer commands write their files into, and the product-data
// server the link's context menus work with.

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>

namespace Kavri::Cam {

class CamSettings {
public:
    bool IsDebugOrDev() const { return debugOrDev_.load(); }
    void SetDebugOrDev(bool on) { debugOrDev_.store(on); }

    // Empty until the host sets one: the modules then use their own default.
    std::filesystem::path GetDumpFolder() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return dumpFolder_;
    }
    void SetDumpFolder(std::filesystem::path folder) {
        std::lock_guard<std::mutex> lock(mutex_);
        dumpFolder_ = std::move(folder);
    }

    // The product-data server whose connection offers the product-data
    // entries of context menus (its server name, compared exactly); empty
    // until the host sets one, and then no server matches.
    std::wstring GetPdmHostName() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return pdmHostName_;
    }
    void SetPdmHostName(std::wstring name) {
        std::lock_guard<std::mutex> lock(mutex_);
        pdmHostName_ = std::move(name);
    }

private:
    std::atomic<bool> debugOrDev_{false};
    mutable std::mutex mutex_;
    std::filesystem::path dumpFolder_;
    std::wstring pdmHostName_;
};

// The settings of this process; developer mode is off until the host turns it on.
CamSettings& GetCamSettings();

}  // namespace Kavri::Cam
