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


// One element of a holder or an extension: a section of the part with its
// bottom and top diameters, its length and the radius that rounds it.
class ToolAdditionalParams {
public:
    explicit ToolAdditionalParams(CKvw32Doc* document = nullptr) : document_(document) {}
    // Copies the values; the element stays in its own document.
    ToolAdditionalParams& operator=(const ToolAdditionalParams& other);
    ToolAdditionalParams(const ToolAdditionalParams&) = default;

    CKvw32Doc* GetDocument() const { return document_; }
    const CString& GetName() const { return name_; }
    void SetName(CString name) { name_ = std::move(name); }
    const kvaux::RealParameter& GetBottomDiameter() const { return bottomDiameter_; }
    void SetBottomDiameter(kvaux::RealParameter value) { bottomDiameter_ = std::move(value); }
    const kvaux::RealParameter& GetTopDiameter() const { return topDiameter_; }
    void SetTopDiameter(kvaux::RealParameter value) { topDiameter_ = std::move(value); }
    const kvaux::RealParameter& GetLength() const { return length_; }
    void SetLength(kvaux::RealParameter value) { length_ = std::move(value); }
    const kvaux::RealParameter& GetRoundingRadius() const { return roundingRadius_; }
    void SetRoundingRadius(kvaux::RealParameter value) { roundingRadius_ = std::move(value); }

private:
    CKvw32Doc* document_ = nullptr;
    CString name_;
    kvaux::RealParameter bottomDiameter_;
    kvaux::RealParameter topDiameter_;
    kvaux::RealParameter length_;
    kvaux::RealParameter roundingRadius_;
};

// The elements of a holder or an extension, in order; the list owns them, so
// an element keeps its address while it is in the list.
class ToolAdditionalParamsProp {
public:
    ToolAdditionalParamsProp() = default;
    ToolAdditionalParamsProp(const ToolAdditionalParamsProp& other);
    ToolAdditionalParamsProp& operator=(const ToolAdditionalParamsProp& other);

    int GetParamsCount() const { return static_cast<int>(items_.size()); }
    // Null outside 0 .. count - 1.
    ToolAdditionalParams* GetParams(int index) const;
    // Appends a new element of the list's document.
    ToolAdditionalParams* AddParam();
    void SetDocument(CKvw32Doc* document) { document_ = document; }

private:
    CKvw32Doc* document_ = nullptr;
    std::vector<std::unique_ptr<ToolAdditionalParams>> items_;
};

// What a tool keeps of its shank, holder and extension.
struct ToolPartData {
    bool present = false;
    int createType = 1;            // 0: made of bodies; other values: made of the profile
    Geometry2D::Curve contour;
    kvaux::RealParameter length;   // the length of the whole part
    CString name;
    // The shank.
    int coneType = 0;
    kvaux::RealParameter coneAngle{0.0, L"rad"};
    kvaux::RealParameter coneLength;
    kvaux::RealParameter diameter;
    kvaux::RealParameter partLength;
    // The holder and the extension.
    ToolAdditionalParamsProp params;
};

// A view of one part of a tool: reads and writes what its owner tool keeps.
// A view may be empty (no owner); an empty view has nothing and keeps
// nothing.
class BaseToolProp {
public:
    enum class Slot : int { Shank = 1, Holder = 2, Extension = 3 };

    Tool* GetOwner() const { return owner_; }

protected:
    BaseToolProp(Tool* owner, Slot slot) : owner_(owner), slot_(slot) {}
    ToolPartData* Data() const;

    Tool* owner_;
    Slot slot_;
};

// Shank, holder or extension of a tool: present or not, with its profile.
class ToolAdditionalProp : public BaseToolProp {
public:
    bool IsPresent() const;
    // 0: made of bodies; other values: made of the profile.
    int GetCreateType() const;
    // The profile; `closed` asks for it closed along the axis.
    Geometry2D::Curve GetContour(bool closed) const;
    kvaux::RealParameter GetCommonLength() const;
    void SetCommonLength(kvaux::RealParameter length);
    CString GetName() const;
    void SetName(CString name);
    // Makes the part present with this profile and length.
    void Set(Geometry2D::Curve contour, kvaux::RealParameter length);
    // The elements of a holder or an extension (a shank has none); null for
    // an empty view.
    ToolAdditionalParamsProp* GetParamsProp() const;

protected:
    using BaseToolProp::BaseToolProp;
    // Copies the part into the same part of `target`.
    void CopyTo(Tool* target) const;
};

class ToolShankProp : public ToolAdditionalProp {
public:
    explicit ToolShankProp(Tool* owner) : ToolAdditionalProp(owner, Slot::Shank) {}
    bool HasShank() const { return IsPresent(); }
    void SetNeedShank(bool need);
    // The shank's own length; Set gives it the part's length.
    kvaux::RealParameter GetLength() const;
    void SetLength(kvaux::RealParameter length);
    int GetConeParamType() const;
    void SetConeParamType(int type);
    kvaux::RealParameter GetConeAngle() const;
    void SetConeAngle(kvaux::RealParameter angle);
    kvaux::RealParameter GetConeLength() const;
    void SetConeLength(kvaux::RealParameter length);
    kvaux::RealParameter GetDiameter() const;
    void SetDiameter(kvaux::RealParameter diameter);
    void Set(Geometry2D::Curve contour, kvaux::RealParameter length);
    void MakeShankCopy(Tool* target) const { CopyTo(target); }
};

class ToolHolderProp : public ToolAdditionalProp {
public:
    explicit ToolHolderProp(Tool* owner) : ToolAdditionalProp(owner, Slot::Holder) {}
    bool HasHolder() const { return IsPresent(); }
    void MakeHolderCopy(Tool* target) const { CopyTo(target); }
};

class ToolExtensionProp : public ToolAdditionalProp {
public:
    explicit ToolExtensionProp(Tool* owner) : ToolAdditionalProp(owner, Slot::Extension) {}
    bool HasExtension() const { return IsPresent(); }
    void MakeExtensionCopy(Tool* target) const { CopyTo(target); }
};

// The tool as mounted: its height out of the holder.
class ToolAssemblyProp {
public:
    const kvaux::RealParameter& GetToolHeight() const { return toolHeight_; }
    void SetToolHeight(kvaux::RealParameter height) { toolHeight_ = std::move(height); }
    // The extension's height between the tool and the holder.
    const kvaux::RealParameter& GetExtensionHeight() const { return extensionHeight_; }
    void SetExtensionHeight(kvaux::RealParameter height) { extensionHeight_ = std::move(height); }

private:
    kvaux::RealParameter toolHeight_;
    kvaux::RealParameter extensionHeight_;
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
    // The elements of the holder and the extension belong to the same document.
    void SetDocument(CKvw32Doc* document);

    // The logic, or null for a tool of no kind.
    IToolLogic* GetLogic() const { return logic_.get(); }
    // Sets the logic and gives the parameter set the logic's type (values of
    // parameters the new type also holds are kept).
    void SetLogic(std::shared_ptr<IToolLogic> logic);

    Parameters& GetParameters() { return parameters_; }
    const Parameters& GetParameters() const { return parameters_; }

    // The cutting and non-cutting profile one above the other (empty without logic).
    Geometry2D::Curve GetContour() const;

    // Views of the tool's own parts.
    ToolShankProp& GetToolShankProp() { return shankView_; }
    const ToolShankProp& GetToolShankProp() const { return shankView_; }
    ToolHolderProp& GetHolderProp() { return holderView_; }
    const ToolHolderProp& GetHolderProp() const { return holderView_; }
    ToolExtensionProp& GetExtensionProp() { return extensionView_; }
    const ToolExtensionProp& GetExtensionProp() const { return extensionView_; }
    bool HasShank() const { return shank_.present; }
    bool HasHolder() const { return holder_.present; }
    bool HasExtension() const { return extension_.present; }
    // What the views read and write.
    ToolPartData& GetPartData(BaseToolProp::Slot slot);
    ToolAssemblyProp& GetAssemblyProp() { return assembly_; }
    const ToolAssemblyProp& GetAssemblyProp() const { return assembly_; }

private:
    UniqueIdentifier uid_;
    CString name_;
    CKvw32Doc* document_ = nullptr;
    std::shared_ptr<IToolLogic> logic_;
    Parameters parameters_;
    ToolPartData shank_;
    ToolPartData holder_;
    ToolPartData extension_;
    ToolShankProp shankView_{this};
    ToolHolderProp holderView_{this};
    ToolExtensionProp extensionView_{this};
    ToolAssemblyProp assembly_;
};

// What to ask of a tool logic (bits of the part mask).
namespace ToolGeometryParts {
inline constexpr uint32_t Contour = 1;         // the part's profile curve
inline constexpr uint32_t WorkingLength = 8;   // the length the tool can cut to
inline constexpr uint32_t Bodies = 64;         // the part's solids
inline constexpr uint32_t Side = 128;          // the geometry side
inline constexpr uint32_t Direction = 256;     // the geometry direction
inline constexpr uint32_t UsedLength = 512;    // how far the used length reaches beyond the working length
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
    // Part mask 512: the used length less the working length (metres), and
    // whether the tool's used length is in force (non-zero) or not (0).
    std::optional<double> secondLength;
    std::optional<int> usedLengthMode;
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
// How far above the extension's base the holder stands, in metres: the
// assembly's extension height when one is given, else the extension's own
// length (the holder holds it by its top); 0 without an extension.
double ExtensionHeightAsMounted(const Tool& tool);
}  // namespace Tools

}  // namespace Kavri::Cam
