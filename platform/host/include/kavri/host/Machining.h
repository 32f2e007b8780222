#pragma once
// A machining of the CAM model: one operation of a job, with its strategy, the
// strategy's parameter set, the set of picked geometry, the tool it cuts with
// and the tool path computed for it. The machining owns its strategy object
// and its parameter and geometry sets; the tool and the document belong to
// the document.

#include "kavri/host/DrawStyles.h"
#include "kavri/host/Parameters.h"
#include "kavri/host/UniqueIdentifier.h"
#include "kavri/host/Units.h"
#include "kavri/math/Vector.h"

#include <memory>
#include <optional>

class CKvw32Doc;
class SelectableObject;

namespace Kavri::Cam {

class IStrategy;
class Tool;
class ToolPath;

// The geometry a machining works on (part, stock, fixture, coordinate
// systems, zones, picks), kept as a parameter set of its own.
class GeometrySet : public Parameters {
public:
    using Parameters::Parameters;

    // The model object selected for a geometry kind (the kind identifiers of
    // CommonGeometries), resolved in the set's document; null when none is
    // selected, it does not resolve, or the set belongs to no document. The
    // flag is passed on by callers and selects nothing here.
    SelectableObject* GetModelObject(const UniqueIdentifier& kind, bool flag) const;
    // Selects the object for the kind (null clears the selection).
    void SetModelObject(const UniqueIdentifier& kind, const SelectableObject* object);
    CKvw32Doc* GetDocument() const { return document_; }
    void SetDocument(CKvw32Doc* document) { document_ = document; }

private:
    CKvw32Doc* document_ = nullptr;
};

using GeometrySetType = ParametersType;

// Names the tool a machining cuts with; the tool itself lives in the document.
class IToolReference {
public:
    virtual ~IToolReference() = default;
    // The referenced tool, or null when the reference names none.
    virtual Tool* GetReferencedTool() const = 0;
};

// A reference straight to a tool object (not owned).
class DirectToolReference : public IToolReference {
public:
    explicit DirectToolReference(Tool* tool = nullptr) : tool_(tool) {}
    Tool* GetReferencedTool() const override { return tool_; }

private:
    Tool* tool_;
};

class Machining {
public:
    Machining();
    ~Machining();
    Machining(const Machining&) = delete;
    Machining& operator=(const Machining&) = delete;

    Parameters& GetParameters() { return parameters_; }
    const Parameters& GetParameters() const { return parameters_; }
    GeometrySet& GetGeometrySet() { return geometrySet_; }
    const GeometrySet& GetGeometrySet() const { return geometrySet_; }

    // Never null: a machining without tool answers a reference to no tool.
    const IToolReference& GetTool() const { return *toolReference_; }
    void SetToolReference(std::unique_ptr<IToolReference> reference);

    // The document the machining belongs to, or null while it belongs to none.
    CKvw32Doc* GetDocument() const { return document_; }
    void SetDocument(CKvw32Doc* document) {
        document_ = document;
        geometrySet_.SetDocument(document);
    }

    const UniqueIdentifier& GetUID() const { return uid_; }
    void SetUID(const UniqueIdentifier& uid) { uid_ = uid; }
    const CString& GetName() const { return name_; }
    void SetName(CString name) { name_ = std::move(name); }

    // Drops the computed tool path and starts an empty one in the machine
    // coordinate system of the geometry set (global without one).
    ToolPath* ResetToolPath();

    // The strategy object, created for the strategy identifier and owned here.
    IStrategy* GetStrategy() const { return strategy_.get(); }
    const UniqueIdentifier& GetStrategyId() const { return strategyId_; }
    void SetStrategy(const UniqueIdentifier& id, std::unique_ptr<IStrategy> strategy);

    // The computed tool path, or null before the first generation.
    ToolPath* GetToolPath() const { return toolPath_.get(); }
    void SetToolPath(std::shared_ptr<ToolPath> toolPath) { toolPath_ = std::move(toolPath); }

    // The point of the tool that the tool path guides, in the tool's own
    // frame: for a turning tool its tip point in the drawing frame of its
    // contours (TurningToolContour.h); for any other tool the point the
    // machining sets (radial, axial from the tip), else the tip on its axis,
    // (0, 0). Metres unless a unit is asked; (0, 0) without a tool.
    KVM::SSE::Vector2d GetToolTrackingPoint(const kvtypes::Unit* unit = nullptr) const;
    // The tracking point a milling or axial tool keeps in this machining, in
    // metres; none for the tip.
    const std::optional<KVM::SSE::Vector2d>& GetMillTrackingPoint() const { return millTrackingPoint_; }
    void SetMillTrackingPoint(std::optional<KVM::SSE::Vector2d> metres) { millTrackingPoint_ = metres; }
    // The centre of the arc at the tool's cutting corner in the same frame;
    // the tracking point itself for a tool that is no turning tool.
    KVM::SSE::Vector2d GetToolTrackingPointCenter(const kvtypes::Unit* unit = nullptr) const;
    // How the tool path is drawn.
    WireDrawStyleSettingsAccessor GetToolPathStyle() const { return {}; }

private:
    UniqueIdentifier uid_;
    CString name_;
    Parameters parameters_;
    GeometrySet geometrySet_;
    std::unique_ptr<IToolReference> toolReference_;
    CKvw32Doc* document_ = nullptr;
    UniqueIdentifier strategyId_;
    std::unique_ptr<IStrategy> strategy_;
    std::shared_ptr<ToolPath> toolPath_;
    std::optional<KVM::SSE::Vector2d> millTrackingPoint_;
};

}  // namespace Kavri::Cam
