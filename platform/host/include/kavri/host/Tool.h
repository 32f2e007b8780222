#pragma once
// Tools of the CAM model. A tool is a parameter set typed by its tool logic:
// the logic says what kind of tool it is (milling, turning, axial), names its
// parameters and describes its geometry on request.

#include "kavri/host/Geometry2D.h"
#include "kavri/host/Parameters.h"
#include "kavri/host/RealParameter.h"
#include "kavri/host/UniqueIdentifier.h"
#include "kavri/win/CString.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CKvw32Doc;
class GeometricBody;

namespace Kavri::Cam {

class Tool;
class ToolGeometryRequest;

// Tool classes of the logic description.
enum class ToolClass : uint32_t { None = 0, Milling = 1, Turning = 2, Axial = 3 };

// What a tool logic tells about itself.
struct ToolLogicInfo {
    UniqueIdentifier UID;
    CString Name;
    uint32_t ToolClass = 0;  // a ToolClass value
};

// The hand of a turning tool's geometry and which way the tool points; the
// numbers are what tool logics report (0 when a logic reports none). A tool
// points at the spindle axis (radial), along it (axial), or at the axis
// turned over about its shank (radial, turned).
enum ToolGeometrySide : uint32_t { ToolGeometrySideNone = 0, ToolGeometrySideRight = 1, ToolGeometrySideLeft = 2 };
enum ToolGeometryDirection : uint32_t {
    ToolGeometryDirectionNone = 0,
    ToolGeometryDirectionAxial = 1,
    ToolGeometryDirectionRadial = 2,
    ToolGeometryDirectionRadialTurned = 3,
};

class IToolLogic {
public:
    virtual ~IToolLogic() = default;
    virtual ToolLogicInfo GetInfo() const = 0;
    const UniqueIdentifier& GetUID() const { return uid_; }
    // The type of the parameter set of tools of this kind.
    virtual std::shared_ptr<const ParametersType> GetParametersType() const = 0;
    // Fills what the request asks for; false when the logic cannot describe
    // the requested part (the request is then to be treated as empty).
    virtual bool FillGeometry(ToolGeometryRequest& request) const = 0;

protected:
    explicit IToolLogic(const UniqueIdentifier& uid) : uid_(uid) {}

private:
    UniqueIdentifier uid_;
};


// Shank, holder or extension of a tool: present or not, with its profile.
class ToolAdditionalProp {
public:
    bool IsPresent() const { return present_; }
    // 0: made of bodies; other values: made of the profile.
    int GetCreateType() const { return createType_; }
    // The profile; `closed` asks for it closed along the axis.
    Geometry2D::Curve GetContour(bool closed) const;
    const kvaux::RealParameter& GetCommonLength() const { return length_; }
    const CString& GetName() const { return name_; }
    void SetName(CString name) { name_ = std::move(name); }
    void Set(Geometry2D::Curve contour, kvaux::RealParameter length);

private:
    bool present_ = false;
    int createType_ = 1;
    Geometry2D::Curve contour_;
    kvaux::RealParameter length_;
    CString name_;
};

class ToolShankProp : public ToolAdditionalProp {
public:
    bool HasShank() const { return IsPresent(); }
    const kvaux::RealParameter& GetLength() const { return GetCommonLength(); }
};

class ToolHolderProp : public ToolAdditionalProp {
public:
    bool HasHolder() const { return IsPresent(); }
};

class ToolExtensionProp : public ToolAdditionalProp {
public:
    bool HasExtension() const { return IsPresent(); }
};

// The tool as mounted: its height out of the holder.
class ToolAssemblyProp {
public:
    const kvaux::RealParameter& GetToolHeight() const { return toolHeight_; }
    void SetToolHeight(kvaux::RealParameter height) { toolHeight_ = std::move(height); }

private:
    kvaux::RealParameter toolHeight_;
};

class Tool {
public:
    Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    const UniqueIdentifier& GetUID() const { return uid_; }
    void SetUID(const UniqueIdentifier& uid) { uid_ = uid; }
    const CString& GetName() const { return name_; }
    void SetName(CString name) { name_ = std::move(name); }
    CKvw32Doc* GetDocument() const { return document_; }
    void SetDocument(CKvw32Doc* document) { document_ = document; }

    // The logic, or null for a tool of no kind.
    IToolLogic* GetLogic() const { return logic_.get(); }
    // Sets the logic and gives the parameter set the logic's type (values of
    // parameters the new type also holds are kept).
    void SetLogic(std::shared_ptr<IToolLogic> logic);

    Parameters& GetParameters() { return parameters_; }
    const Parameters& GetParameters() const { return parameters_; }

    // The cutting and non-cutting profile one above the other (empty without logic).
    Geometry2D::Curve GetContour() const;

    ToolShankProp& GetToolShankProp() { return shank_; }
    const ToolShankProp& GetToolShankProp() const { return shank_; }
    ToolHolderProp& GetHolderProp() { return holder_; }
    const ToolHolderProp& GetHolderProp() const { return holder_; }
    ToolExtensionProp& GetExtensionProp() { return extension_; }
    const ToolExtensionProp& GetExtensionProp() const { return extension_; }
    ToolAssemblyProp& GetAssemblyProp() { return assembly_; }
    const ToolAssemblyProp& GetAssemblyProp() const { return assembly_; }

private:
    UniqueIdentifier uid_;
    CString name_;
    CKvw32Doc* document_ = nullptr;
    std::shared_ptr<IToolLogic> logic_;
    Parameters parameters_;
    ToolShankProp shank_;
    ToolHolderProp holder_;
    ToolExtensionProp extension_;
    ToolAssemblyProp assembly_;
};

// What to ask of a tool logic (bits of the part mask).
namespace ToolGeometryParts {
inline constexpr uint32_t Contour = 1;         // the part's profile curve
inline constexpr uint32_t WorkingLength = 8;   // the length the tool can cut to
inline constexpr uint32_t Bodies = 64;         // the part's solids
inline constexpr uint32_t Side = 128;          // the geometry side
inline constexpr uint32_t Direction = 256;     // the geometry direction
inline constexpr uint32_t TeethNumber = 2048;  // the number of teeth
}  // namespace ToolGeometryParts

// Which part of the tool a request is about.
namespace ToolPartSide {
inline constexpr uint32_t NonCutting = 1;
inline constexpr uint32_t Cutting = 2;
}  // namespace ToolPartSide

// One request to a tool logic for one part of one tool: constructed, filled
// once, read, destroyed. The fields are in the host's order.
class ToolGeometryRequest {
public:
    ToolGeometryRequest(Tool* tool, uint64_t context, uint32_t partMask, uint32_t side);
    ~ToolGeometryRequest();
    ToolGeometryRequest(const ToolGeometryRequest&) = delete;
    ToolGeometryRequest& operator=(const ToolGeometryRequest&) = delete;

    // Lets the tool's logic fill the request; false without tool or logic.
    bool Fill();

    Geometry2D::Curve contour;
    std::vector<KVM::SSE::Vector3d> points;
    std::vector<std::pair<int, double>> items;
    int entity = 0;                                    // not filled by our logics
    std::vector<std::unique_ptr<GeometricBody>> bodies;
    ToolGeometrySide geometrySide = ToolGeometrySideNone;
    ToolGeometryDirection geometryDirection = ToolGeometryDirectionNone;
    std::optional<double> length;                      // metres
    std::optional<int> property;                       // the number of teeth for part mask 2048
    std::vector<std::pair<std::wstring, std::any>> attributes;
    Tool* tool;
    uint64_t context;
    uint64_t reserved = 0;
    uint32_t partMask;
    uint32_t side;
};

namespace Tools {
// The diameter the tool cuts with (0 m without logic).
DoubleValue GetMillDiameter(const Tool& tool);
}  // namespace Tools

}  // namespace Kavri::Cam
