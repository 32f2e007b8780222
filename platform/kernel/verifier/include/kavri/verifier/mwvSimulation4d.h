#pragma once
// Recorded frames of a simulation: the verifier renders into this object, which
// keeps what each closed frame changed and draws any frame later without
// simulating again.

#include <memory>

#include "kavri/verifier/mwvRenderer.h"

namespace VerifierUtil {

struct mwvStockSnapshot;

class mwvSimulation4d : public mwvAbstractRendererBase {
public:
    static std::unique_ptr<mwvSimulation4d> Create();

    // Forgets every frame; the stock last rendered into it becomes frame 0.
    virtual void StartFirstFrame() = 0;
    // Adds a frame when the stock rendered since the last frame differs from it.
    virtual void CloseFrame() = 0;
    virtual int GetFrameCount() const = 0;
    // Raises misc::mwException for a frame that does not exist.
    virtual void SelectFrame(int frame) = 0;
    virtual int GetSelectedFrame() const = 0;
    virtual void SetAllChanged() = 0;
    // Sends the selected frame's tiles that differ from what was last sent.
    virtual void RenderCurrentFrame(mwvIndexedAbstractRenderer& renderer) = 0;

    // Called by the verifier when it renders into this object.
    virtual void TakeSnapshot(const mwvStockSnapshot& snapshot) = 0;
    // Called by the verifier when it takes the selected frame's stock
    // (mwMachSimVerifier::RestoreFrame); no grid when nothing was rendered.
    virtual void GetSelectedSnapshot(mwvStockSnapshot& out) const = 0;
};

}  // namespace VerifierUtil
