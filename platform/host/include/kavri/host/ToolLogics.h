#pragma once
// The host's tool logics: one per tool kind, each with its identifier, its
// tool class and its parameter accessor. An accessor's members are the tool's
// parameters in the host's order (the comment after each member gives its
// position, counted from 0). Lengths default in millimetres, angles in degrees.

#include "kavri/host/EnumDescriptors.h"
#include "kavri/host/ParameterAccessors.h"
#include "kavri/host/Tool.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Kavri::Cam::Tools2 {

enum class ThreadStandard : int { Metric = 0, MetricFine = 1, UNC = 2, UNF = 3, Pipe = 4 };
// Of these standards, pipe threads are the tapered (conical) ones.
inline bool IsTaperedThreadStandard(int standard) { return standard == static_cast<int>(ThreadStandard::Pipe); }
enum class ThreadDirection : int { Right = 0, Left = 1 };
std::shared_ptr<EnumDescriptors> GetThreadStandardDescr();
std::shared_ptr<EnumDescriptors> GetThreadDirectionDescr();

// Base of the accessors: each member, in declaration order, binds the next
// descriptor of the type, which must carry the member's name; the derived
// constructor's body calls Finish to check that every descriptor was bound.
// A mismatch is a fault of the accessor and throws std::logic_error.
class ToolParametersAccessorBase {
protected:
    ToolParametersAccessorBase(Parameters* parameters, std::shared_ptr<const ParametersType> type);
    std::shared_ptr<ParameterDescriptor> Bind(const wchar_t* name);
    void Finish() const;
    Parameters* parameters_;

private:
    std::shared_ptr<const ParametersType> type_;
    size_t bound_ = 0;
};

#define KAVRI_TOOL_ACCESSOR_COMMON(Name)                                  \
public:                                                                   \
    explicit Name(Parameters* parameters);                                \
    static std::shared_ptr<const ParametersType> GetType();               \
    bool IsValid() const { return parameters_ != nullptr; }

class CylinderMillParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(CylinderMillParametersAccessor)
    DoubleParameterAccessor Diameter;        // 0
    DoubleParameterAccessor CuttingLength;   // 1
    DoubleParameterAccessor WorkingLength;   // 2
    BoolParameterAccessor Neck;              // 3
    DoubleParameterAccessor NeckDiameter;    // 4
    IntParameterAccessor InternalCoolant;    // 5
    DoubleParameterAccessor NeckOffset;      // 6
    DoubleParameterAccessor NeckLength;      // 7
    IntParameterAccessor Teeth;              // 8
};

class BullnoseMillParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(BullnoseMillParametersAccessor)
    DoubleParameterAccessor Diameter;        // 0
    DoubleParameterAccessor CuttingLength;   // 1
    DoubleParameterAccessor WorkingLength;   // 2
    DoubleParameterAccessor CornerRadius;    // 3
    BoolParameterAccessor Neck;              // 4
    DoubleParameterAccessor NeckDiameter;    // 5
    IntParameterAccessor InternalCoolant;    // 6
    DoubleParameterAccessor NeckOffset;      // 7
    DoubleParameterAccessor NeckLength;      // 8
    IntParameterAccessor Teeth;              // 9
};

// The tip diameter is the small end of the chamfer; the chamfer angle is
// measured from the tool axis.
class ChamferMillParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(ChamferMillParametersAccessor)
    DoubleParameterAccessor TipDiameter;     // 0
    DoubleParameterAccessor CuttingLength;   // 1
    DoubleParameterAccessor WorkingLength;   // 2
    DoubleParameterAccessor Diameter;        // 3
    DoubleParameterAccessor ChamferAngle;    // 4
    DoubleParameterAccessor CornerRadius;    // 5
    BoolParameterAccessor Neck;              // 6
    DoubleParameterAccessor NeckDiameter;    // 7
    IntParameterAccessor InternalCoolant;    // 8
    DoubleParameterAccessor NeckOffset;      // 9
    DoubleParameterAccessor NeckLength;      // 10
    IntParameterAccessor Teeth;              // 11
};

// Corner type 1: chamfered corners; any other value: rounded corners.
class SlotMillParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(SlotMillParametersAccessor)
    DoubleParameterAccessor Diameter;             // 0
    DoubleParameterAccessor CuttingLength;        // 1
    DoubleParameterAccessor WorkingLength;        // 2
    DoubleParameterAccessor ShankDiameter;        // 3
    IntParameterAccessor CornerType;              // 4
    DoubleParameterAccessor UpperCornerRadius;    // 5
    DoubleParameterAccessor LowerCornerRadius;    // 6
    DoubleParameterAccessor UpperChamferAngle;    // 7
    DoubleParameterAccessor LowerChamferAngle;    // 8
    DoubleParameterAccessor UpperChamferLength;   // 9
    DoubleParameterAccessor LowerChamferLength;   // 10
    IntParameterAccessor Teeth;                   // 11
};

class LolipopMillParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(LolipopMillParametersAccessor)
    DoubleParameterAccessor Diameter;        // 0
    DoubleParameterAccessor CuttingLength;   // 1
    DoubleParameterAccessor WorkingLength;   // 2
    DoubleParameterAccessor NeckDiameter;    // 3
    IntParameterAccessor Teeth;              // 4
};

class ConvexTipMillParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(ConvexTipMillParametersAccessor)
    DoubleParameterAccessor Diameter;        // 0
    DoubleParameterAccessor CuttingLength;   // 1
    DoubleParameterAccessor WorkingLength;   // 2
    DoubleParameterAccessor CornerRadius;    // 3
    DoubleParameterAccessor TipRadius;       // 4
    DoubleParameterAccessor TipHeight;       // 5
    IntParameterAccessor Teeth;              // 6
};

class SphereMillParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(SphereMillParametersAccessor)
    DoubleParameterAccessor Diameter;        // 0
    DoubleParameterAccessor CuttingLength;   // 1
    DoubleParameterAccessor WorkingLength;   // 2
    BoolParameterAccessor Neck;              // 3
    DoubleParameterAccessor NeckDiameter;    // 4
    IntParameterAccessor InternalCoolant;    // 5
    DoubleParameterAccessor NeckOffset;      // 6
    DoubleParameterAccessor NeckLength;      // 7
    IntParameterAccessor Teeth;              // 8
};

// A dovetail: widest at the bottom, the dove angle measured from the bottom face.
class DoveMillParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(DoveMillParametersAccessor)
    DoubleParameterAccessor Diameter;        // 0
    DoubleParameterAccessor WorkingLength;   // 1
    DoubleParameterAccessor CuttingLength;   // 2
    DoubleParameterAccessor DoveAngle;       // 3
    DoubleParameterAccessor CornerRadius;    // 4
    DoubleParameterAccessor ShankDiameter;   // 5
    IntParameterAccessor Teeth;              // 6
};

// Turn kind 0: a single-turn tool (optionally limited to a pitch or TPI
// range); 1: a multi-turn tool with its own pitch and number of teeth.
class ThreadMillParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(ThreadMillParametersAccessor)
    DoubleParameterAccessor Diameter;        // 0
    DoubleParameterAccessor CuttingLength;   // 1
    DoubleParameterAccessor WorkingLength;   // 2
    IntParameterAccessor TurnKind;           // 3
    DoubleParameterAccessor CoreDiameter;    // 4
    DoubleParameterAccessor ShankDiameter;   // 5
    DoubleParameterAccessor ProfileAngle;    // 6
    BoolParameterAccessor ThreadRange;       // 7
    IntParameterAccessor RangeKind;          // 8: 0 pitch, 1 threads per inch
    DoubleParameterAccessor MinPitch;        // 9
    DoubleParameterAccessor MaxPitch;        // 10
    DoubleParameterAccessor MinTPI;          // 11
    DoubleParameterAccessor MaxTPI;          // 12
    IntParameterAccessor PitchKind;          // 13: 0 pitch, 1 threads per inch
    DoubleParameterAccessor Pitch;           // 14
    DoubleParameterAccessor TPI;             // 15
    IntParameterAccessor InternalCoolant;    // 16
    DoubleParameterAccessor ToothLength;     // 17
    IntParameterAccessor Teeth;              // 18
};

// A mill whose cutting profile is a profile of the model.
class ShapedMillParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(ShapedMillParametersAccessor)
    ModelRefParameterAccessor ProfileModel;  // 0
    DoubleParameterAccessor Diameter;        // 1
    DoubleParameterAccessor WorkingLength;   // 2
    IntParameterAccessor Teeth;              // 3
};

class CenteringAxialToolParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(CenteringAxialToolParametersAccessor)
    DoubleParameterAccessor Diameter;        // 0
    DoubleParameterAccessor CuttingLength;   // 1
    DoubleParameterAccessor WorkingLength;   // 2
    DoubleParameterAccessor TipAngle;        // 3: full angle of the tip
    DoubleParameterAccessor TipDiameter;     // 4
    DoubleParameterAccessor PilotLength;     // 5
    DoubleParameterAccessor BodyAngle;       // 6: full angle of the body cone, 180 for none
};

class CountersinkAxialToolParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(CountersinkAxialToolParametersAccessor)
    DoubleParameterAccessor Diameter;        // 0
    DoubleParameterAccessor CuttingLength;   // 1
    DoubleParameterAccessor WorkingLength;   // 2
    DoubleParameterAccessor Angle;           // 3: full cone angle
    DoubleParameterAccessor TipDiameter;     // 4
};

class CounterboreAxialToolParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(CounterboreAxialToolParametersAccessor)
    DoubleParameterAccessor Diameter;        // 0
    DoubleParameterAccessor CuttingLength;   // 1
    DoubleParameterAccessor WorkingLength;   // 2
    DoubleParameterAccessor CornerRadius;    // 3
    DoubleParameterAccessor PilotDiameter;   // 4: 0 for no pilot
    DoubleParameterAccessor PilotLength;     // 5
};

// Neck true: the drill is described by its profile.
class DrillAxialToolParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(DrillAxialToolParametersAccessor)
    DoubleParameterAccessor Diameter;        // 0
    DoubleParameterAccessor CuttingLength;   // 1
    DoubleParameterAccessor WorkingLength;   // 2
    DoubleParameterAccessor PointAngle;      // 3: full point angle
    BoolParameterAccessor Neck;              // 4
    DoubleParameterAccessor NeckDiameter;    // 5
    IntParameterAccessor InternalCoolant;    // 6
    DoubleParameterAccessor NeckOffset;      // 7
    DoubleParameterAccessor NeckLength;      // 8
    IntParameterAccessor Teeth;              // 9
};

class ReamerAxialToolParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(ReamerAxialToolParametersAccessor)
    DoubleParameterAccessor Diameter;        // 0
    DoubleParameterAccessor CuttingLength;   // 1
    DoubleParameterAccessor WorkingLength;   // 2
    DoubleParameterAccessor EntryLength;     // 3
    DoubleParameterAccessor EntryAngle;      // 4: measured from the axis
    IntParameterAccessor Teeth;              // 5
};

// The entry taper narrows the thread diameter towards the tip by the entry
// half-angle; the two allowances lengthen the depth a tap reaches.
class TapAxialToolParametersAccessor : public ToolParametersAccessorBase {
    KAVRI_TOOL_ACCESSOR_COMMON(TapAxialToolParametersAccessor)
    DoubleParameterAccessor Diameter;              // 0: thread diameter
    DoubleParameterAccessor ShankDiameter;         // 1
    DoubleParameterAccessor CuttingLength;         // 2
    DoubleParameterAccessor Length;                // 3
    DoubleParameterAccessor ConicDepthAllowance;   // 4
    DoubleParameterAccessor EntryLength;           // 5
    DoubleParameterAccessor CoreDiameter;          // 6: taken from the thread unless set
    IntParameterAccessor ThreadStandard;           // 7
    DoubleParameterAccessor Pitch;                 // 8
    IntParameterAccessor ThreadDirection;          // 9
    DoubleParameterAccessor EntryAngle;            // 10: half-angle of the entry taper
    DoubleParameterAccessor ThreadFactor;          // 11: plain number
    DoubleParameterAccessor ThreadsPerInch;        // 12: plain number
    DoubleParameterAccessor ChamferLength;         // 13
};

#undef KAVRI_TOOL_ACCESSOR_COMMON

// Shared behaviour of the logics: the parameter type, the description and
// the geometry requests, built from each kind's profile.
class ToolLogicBase : public IToolLogic {
public:
    ToolLogicInfo GetInfo() const override;
    std::shared_ptr<const ParametersType> GetParametersType() const override { return type_; }
    bool FillGeometry(ToolGeometryRequest& request) const override;

    // Profiles in (radius, height), metres, tip at height 0.
    virtual Geometry2D::Curve GetCuttingProfile(const Parameters& parameters) const = 0;
    virtual Geometry2D::Curve GetNonCuttingProfile(const Parameters& parameters) const;
    virtual double GetCuttingDiameter(const Parameters& parameters) const = 0;
    virtual std::optional<double> GetWorkingLength(const Parameters& parameters) const;
    virtual std::optional<int> GetTeethNumber(const Parameters& parameters) const;

protected:
    ToolLogicBase(const UniqueIdentifier& uid, const wchar_t* name, ToolClass toolClass,
                  std::shared_ptr<const ParametersType> type);
    // Height of the cutting part and radius of the shank above it, metres.
    virtual double CuttingHeight(const Parameters& parameters) const = 0;
    // The tool's shank diameter member when it has one, else its cutting diameter.
    double ShankRadius(const Parameters& parameters) const;
    // Answers part 512 from the members UsedLength and LengthMode; false for
    // a kind without them or without working length.
    bool FillUsedLength(ToolGeometryRequest& request, const Parameters& parameters) const;

private:
    CString name_;
    ToolClass toolClass_;
    std::shared_ptr<const ParametersType> type_;
};

#define KAVRI_TOOL_LOGIC(Logic, Accessor)                                          \
    class Logic : public ToolLogicBase {                                           \
    public:                                                                        \
        static const UniqueIdentifier UID;                                         \
        Logic();                                                                   \
        static Accessor GetParameters(Tool& tool) { return Accessor(&tool.GetParameters()); } \
        Geometry2D::Curve GetCuttingProfile(const Parameters& parameters) const override; \
        double GetCuttingDiameter(const Parameters& parameters) const override;   \
        std::optional<double> GetWorkingLength(const Parameters& parameters) const override; \
        std::optional<int> GetTeethNumber(const Parameters& parameters) const override; \
                                                                                   \
    protected:                                                                     \
        double CuttingHeight(const Parameters& parameters) const override;        \
    }

KAVRI_TOOL_LOGIC(CylinderMillLogic, CylinderMillParametersAccessor);
KAVRI_TOOL_LOGIC(BullnoseMillLogic, BullnoseMillParametersAccessor);
KAVRI_TOOL_LOGIC(ChamferMillLogic, ChamferMillParametersAccessor);
KAVRI_TOOL_LOGIC(SlotMillLogic, SlotMillParametersAccessor);
KAVRI_TOOL_LOGIC(LolipopMillLogic, LolipopMillParametersAccessor);
KAVRI_TOOL_LOGIC(ConvexTipMillLogic, ConvexTipMillParametersAccessor);
KAVRI_TOOL_LOGIC(SphereMillLogic, SphereMillParametersAccessor);
KAVRI_TOOL_LOGIC(DoveMillLogic, DoveMillParametersAccessor);
KAVRI_TOOL_LOGIC(ThreadMillLogic, ThreadMillParametersAccessor);
KAVRI_TOOL_LOGIC(ShapedMillLogic, ShapedMillParametersAccessor);
KAVRI_TOOL_LOGIC(CenteringAxialToolLogic, CenteringAxialToolParametersAccessor);
KAVRI_TOOL_LOGIC(CountersinkAxialToolLogic, CountersinkAxialToolParametersAccessor);
KAVRI_TOOL_LOGIC(CounterboreAxialToolLogic, CounterboreAxialToolParametersAccessor);
KAVRI_TOOL_LOGIC(DrillAxialToolLogic, DrillAxialToolParametersAccessor);
KAVRI_TOOL_LOGIC(ReamerAxialToolLogic, ReamerAxialToolParametersAccessor);
KAVRI_TOOL_LOGIC(TapAxialToolLogic, TapAxialToolParametersAccessor);

#undef KAVRI_TOOL_LOGIC

// The height of a drill's conical point (0 m for a tool that is no drill).
DoubleValue GetDrillingAxialToolConicPartHeight(const Tool& tool);

// Makes tool logics by identifier or by name ("CylinderMill", "DrillAxialTool" ...),
// the turning logics of TurningTools.h among them.
class ToolLogicFactory {
public:
    struct Entry {
        UniqueIdentifier uid;
        const wchar_t* name;
        std::function<std::shared_ptr<IToolLogic>()> create;
    };

    std::shared_ptr<IToolLogic> Create(const UniqueIdentifier& uid) const;
    std::shared_ptr<IToolLogic> Create(const CString& name) const;
    const std::vector<Entry>& GetEntries() const { return entries_; }

private:
    friend const ToolLogicFactory& GetDefaultToolLogicFactory();
    std::vector<Entry> entries_;
};

const ToolLogicFactory& GetDefaultToolLogicFactory();

}  // namespace Kavri::Cam::Tools2
