#pragma once
// The host's side of a material-removal simulation: the strategy object the
// host creates once per simulated body (stock, part or fixture), the factory
// a module hands out for it, the records the host lists, and what the host
// tells the strategy about the bodies it simulates. The player drives a
// strategy through Execute and SetProgressPosition; the scene shows it; the
// document keeps its result.

#include "kavri/host/SimulationPresentation.h"
#include "kavri/host/Strategy.h"
#include "kavri/host/UniqueIdentifier.h"
#include "kavri/win/CString.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

class CKvw32Doc;
class GeometricBody;
class KVDocRegenContext;
class SelScnObj;

namespace Kavri::Scene {
class IDocumentScene;
}

namespace Kavri::Cam::Simulation {

// How finely the simulated body is made: 0 coarse, 1 medium, 2 fine; other
// values are taken as medium.
enum Accuracy : std::uint8_t { AccuracyLow = 0, AccuracyMedium = 1, AccuracyHigh = 2 };

// The player's state: 0 stopped, 1 stepping, 2 playing.
enum PlayStatus : std::int32_t { PlayStopped = 0, PlayStepping = 1, PlayPlaying = 2 };

// Kinds of simulation strategies; material removal is 3.
enum ExtructionType : std::int32_t { ExtructionNone = 0, ExtructionMaterialRemoval = 3 };

// How the result is stored in the document: 0 a mesh object, other values a body.
enum MachiningSaveType : std::int32_t { SaveAsMesh = 0, SaveAsBody = 1 };

// Which tool parts met the body, in bits: 1 cutting, 2 non-cutting, 4 arbor,
// 8 the extension's holder, 16 the holder, 32 a turning tool's holder.
using CollisionParts = std::uint8_t;

// A simulated body saved to the document (null object when none was made).
struct BodyObjectType {
    SourceBodyType type = SourceBodyType::Stock;
    SelScnObj* object = nullptr;
};

// Colour (0..1) and transparency the host shows a source body with, each optional.
struct SourceBodyAppearance {
    std::optional<std::array<float, 3>> color;
    std::optional<float> transparency;
};

// The bodies the host simulates: for each kind the scene object it comes from
// (the job's stock, part or fixture; may be null), its bodies, and how it is shown.
class ISourceBodiesPresentation {
public:
    virtual ~ISourceBodiesPresentation() = default;
    virtual SelScnObj* GetSceneObject(SourceBodyType type) const = 0;
    virtual std::vector<GeometricBody*> GetBodies(SourceBodyType type) const = 0;
    virtual SourceBodyAppearance GetAppearance(SourceBodyType type) const = 0;
};

// What a strategy is made from.
struct ExtructionStrategyArgs {
    MachiningPresentation* presentation = nullptr;
    ISourceBodiesPresentation* sourceBodies = nullptr;
    SourceBodyType type = SourceBodyType::Stock;
    // Precompute the body per stage, so the player can jump anywhere.
    bool fourAxis = false;
    // Keep the global frame even for a turning job.
    bool keepGlobalFrame = false;
};

// A strategy as the host lists it.
struct ExtructionStrategyInfo {
    UniqueIdentifier id;
    CString name;
    CString description;
    CString image;
    bool flag = false;
};

// A simulation of one source body. Every operation has the host's default,
// which does nothing (or answers no).
class IExtructionStrategy {
public:
    explicit IExtructionStrategy(const ExtructionStrategyArgs& args) : args_(args) {}
    IExtructionStrategy(const IExtructionStrategy&) = default;
    virtual ~IExtructionStrategy() = default;

    virtual void SetAccuracy(Accuracy) {}
    virtual void Init(KVDocRegenContext* context) { context_ = context; }
    virtual void Flush() {}
    virtual bool IsCorrect() const { return false; }
    virtual void GetSolidsForVisualIndexation(std::vector<GeometricBody*>&) const {}
    virtual void AddToScene(Scene::IDocumentScene&, SelScnObj&) {}
    virtual void RemoveFromScene(Scene::IDocumentScene&, SelScnObj&) {}
    virtual void UpdateInScene(Scene::IDocumentScene&, SelScnObj&) {}
    virtual void SetVisible(bool) {}
    virtual void SetTransparency(double) {}
    virtual bool IsVisible() { return true; }
    virtual bool SaveToDoc(CKvw32Doc&, std::vector<BodyObjectType>&) { return false; }
    virtual bool CheckNotch() { return false; }
    virtual bool CheckTouch() { return false; }
    virtual void SetPauseSimulation(bool, bool) {}
    virtual void OnPlayerStatusChanged(PlayStatus) {}
    virtual void SetProgressPosition(double) {}
    virtual void SetSaveType(MachiningSaveType) {}
    virtual void SetNotchContinueAlways(bool) {}
    virtual bool GetNotchParameter(double&, CollisionParts&) { return false; }
    virtual bool GetTouchParameter(double&, CollisionParts&) { return false; }
    // How deep the last notch reaches into the body, in millimetres (along the
    // body's columns, the deepest over the stage); false when it is not known.
    virtual bool GetNotchDepth(double&) { return false; }
    virtual bool GetLastParameter(double&) { return false; }
    virtual void ToolColorChange(int) {}
    virtual void SetDeferredEvent(bool) {}
    virtual void SetMarkTool(bool mark) { markTool_ = mark; }
    virtual bool GetSim4DEventParameters(double, double) { return false; }
    virtual bool GetSim4DEventParametersLastSegment() { return false; }
    virtual bool GetSim4DEventParametersLastMachining() { return false; }
    virtual void* GetEventParametersPtr() { return nullptr; }
    virtual bool CheckSim4DNotchTouch() { return false; }
    virtual SelScnObj* CreateSelScnObj(CKvw32Doc&) { return nullptr; }
    virtual ExtructionType GetType() { return ExtructionNone; }
    virtual void Execute(double&, double&) {}

    SourceBodyType GetSourceBodyType() const { return args_.type; }

protected:
    MachiningPresentation* getMachiningPresentation() const { return args_.presentation; }
    ISourceBodiesPresentation* getSourceBodies() const { return args_.sourceBodies; }
    const ExtructionStrategyArgs& getArgs() const { return args_; }
    KVDocRegenContext* getRegenContext() const { return context_; }
    void setRegenContext(KVDocRegenContext* context) { context_ = context; }
    bool getMarkTool() const { return markTool_; }

private:
    ExtructionStrategyArgs args_;
    KVDocRegenContext* context_ = nullptr;
    bool markTool_ = false;
};

// Receives a simulated body as it is handed over, a block of triangles at a time
// (three point indices each, counter-clockwise seen from outside), with the points
// the block's indices name (x, y, z each, in the document's length unit): a caller
// writing it to a file need hold neither every triangle nor every point. The body
// is made as it is handed over, so how many triangles it has is known only once
// the last block has come.
class ISimulationResultSink {
public:
    virtual ~ISimulationResultSink() = default;
    virtual void Triangles(const std::vector<float>& points, const std::int32_t* indices, std::size_t count) = 0;
};

// Offered beside IExtructionStrategy by a strategy that hands its simulated body
// straight to a caller that only reads it (a command writing it to a file),
// without a document object that holds its own copy of every triangle's corners.
class ISimulationResultSource {
public:
    virtual ~ISimulationResultSource() = default;
    // The body CreateSelScnObj would store, simplified alike, handed to the sink;
    // false where that gives none.
    virtual bool WriteResultMesh(CKvw32Doc& document, ISimulationResultSink& sink) = 0;
};

class IExtructionStrategyFactory {
public:
    virtual ~IExtructionStrategyFactory() = default;
    // A new strategy the caller owns, or null for an unknown identifier.
    virtual IExtructionStrategy* CreateStrategy(const UniqueIdentifier& id, const ExtructionStrategyArgs& args) = 0;
    // Adds the information of the strategies the factory lists (the host's add-only container).
    virtual void GetSupportedStrategies(IAddOnlyContainer<ExtructionStrategyInfo>& out) = 0;
};

}  // namespace Kavri::Cam::Simulation
