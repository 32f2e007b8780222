// The machinings' tools as verifier tools: which elements a tool becomes, the
// kernel tool of each element and the settings record it is applied with.

#include "engine/simulation/MwVerifierSession.h"

#include "engine/convert/ToolConverter.h"
#include "engine/convert/TurningToolConverter.h"
#include "engine/framework/ConverterFunctionsTools.h"

#include "kavri/host/CurveOutlines.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Parameters.h"
#include "kavri/host/ParametersType.h"
#include "kavri/host/Tool.h"
#include "kavri/host/ToolLogics.h"

#include <algorithm>
#include <numbers>
#include <optional>

namespace Kavri::Cam::MW {

namespace {

double Metres(const kvaux::RealParameter& value) { return value.GetValueAs(KVUnits::Meter); }

bool IsTouchCopy(std::int32_t kind) { return kind == ExtensionTouch || kind == HolderTouch; }

// The extension's or holder's base height: above the tool's body and shank.
struct ElementContours {
    Geometry2D::Curve cutting, nonCutting, arbor, holder;
    double holderBase = 0.0;
    // How far an enlarged part stands below where its contour would put it.
    double nonCuttingDrop = 0.0, arborDrop = 0.0;
    // How far the cutting part's lowest point stands above the tool's tip.
    double cuttingLift = 0.0;
};

// The profile grown all round by a few microns. The outline operations work to
// modelling tolerances that swallow such a length in metres, so the profile is
// grown a thousand times larger and scaled back.
Geometry2D::Curve Enlarged(Geometry2D::Curve curve, double metres) {
    if (curve.IsEmpty()) return curve;
    constexpr double kScale = 1000.0;
    KVM::SSE::Matrix3d up, down;
    up(0, 0) = up(1, 1) = kScale;
    down(0, 0) = down(1, 1) = 1.0 / kScale;
    curve *= up;
    Geometry2D::Curve grown = GeometryHelper::GetExpandCurve(curve, kvaux::RealParameter(metres * kScale, L"m"));
    grown *= down;
    return grown;
}

// A turning tool as the simulation shows it: the insert and holder as the tool
// stands in the machine (the profile conversion's mirror decision), with the
// tip point at the tool's origin. The tool path guides the tip point, and the
// verifier puts the contours' origin on the path; the profile conversion keeps
// them about the drawing frame's origin, the export origin away from the tip.
misc::mwAutoPointer<cadcam::mwTool> TurningToolAtItsTip(Tool& tool) {
    TurningToolContourData data = GetTurningToolContourData(tool, true);
    data = AdjustTurningToolContourData(data, -GetExportOrigin(tool), std::numbers::pi);
    const bool sideTwo = ConverterFunctions::GetGeometryParamTool(&tool).first == 2;
    if (TurningConverter::IsReflectTool(tool) != sideTwo) {
        // The mirror across the axis of the tool's radial direction keeps the tip.
        KVM::SSE::Matrix3d m;
        m(0, 0) = -1.0;
        for (Geometry2D::Curve* curve :
             {&data.toolContour, &data.holderContour, &data.holderHeadContour, &data.holderShankContour})
            *curve *= m;
    }
    return MakeTurningToolFromContours(data);
}

}  // namespace

namespace {
// The first double parameter named `CutTolerance` of the set or its groups, in metres.
std::optional<double> FindCutTolerance(const Parameters& set) {
    if (!set.GetType()) return std::nullopt;
    for (const auto& descriptor : set.GetType()->GetDescriptors()) {
        const BaseValue* value = set.GetValueOrDefaultSafe(*descriptor);
        if (!value) continue;
        if (const auto* group = value->AsAggregate()) {
            if (auto found = FindCutTolerance(group->GetValue())) return found;
        } else if (const auto* number = value->AsDouble(); number && descriptor->GetSystemName() == L"CutTolerance") {
            return number->GetUnit() ? number->GetValueAs(KVUnits::Meter) : number->GetValue() / 1000.0;
        }
    }
    return std::nullopt;
}
}  // namespace

float MwVerifierSession::CutToleranceOf(const Machining& machining) {
    const std::optional<double> metres = FindCutTolerance(machining.GetParameters());
    if (!metres || !(*metres * 1000.0 > kCutToleranceMm)) return kCutToleranceMm;
    return static_cast<float>(*metres * 1000.0);
}

misc::mwAutoPointer<cadcam::mwTool> MwVerifierSession::CreateVerifierTool(
    Tool& tool, std::int32_t kind, SourceBodyType type, const misc::mwAutoPointer<cadcam::mwTool>& placed,
    float toleranceMm) {
    const IToolLogic* logic = tool.GetLogic();
    if (!logic) return {};
    bool specialThreadMill = false;
    if (dynamic_cast<const Tools2::ThreadMillLogic*>(logic))
        specialThreadMill = Tools2::ThreadMillLogic::GetParameters(tool).TurnKind.GetValue() == 1;
    if (logic->GetInfo().ToolClass == static_cast<uint32_t>(ToolClass::Turning))
        return placed ? placed : TurningToolAtItsTip(tool);
    if (kind == WholeTool && !specialThreadMill) {
        std::optional<DoubleValue> unused;
        return ConvertTool(tool, true, nullptr, false, unused);
    }

    ToolGeometryRequest cutting(&tool, 0, ToolGeometryParts::Contour, ToolPartSide::Cutting);
    ToolGeometryRequest nonCutting(&tool, 0, ToolGeometryParts::Contour, ToolPartSide::NonCutting);
    // A tool whose flutes reach its working length has no non-cutting part: its
    // flutes stand up to the shank or holder.
    nonCutting.Fill();
    if (!cutting.Fill()) return {};

    const kvaux::RealParameter enlargement(3e-6, L"m");
    const double e = Metres(enlargement);
    auto enlarge = [&](const Geometry2D::Curve& curve) { return Enlarged(curve, e); };

    const bool hasShank = tool.GetToolShankProp().HasShank();
    const bool hasExtension = tool.GetExtensionProp().HasExtension();
    const bool hasHolder = tool.GetHolderProp().HasHolder();
    const double X = Tools::ExtensionHeightAsMounted(tool);
    const Geometry2D::Curve shank = hasShank ? tool.GetToolShankProp().GetContour(false) : Geometry2D::Curve();
    const Geometry2D::Curve extension = hasExtension ? tool.GetExtensionProp().GetContour(true) : Geometry2D::Curve();
    const Geometry2D::Curve holder = hasHolder ? tool.GetHolderProp().GetContour(true) : Geometry2D::Curve();
    const double aboveBody = HolderBase(tool);

    ElementContours c;
    c.cutting = cutting.contour;
    c.nonCutting = nonCutting.contour;
    c.arbor = shank;
    switch (kind) {
    case WholeTool:
        c.holder = hasExtension && hasHolder ? GeometryHelper::GetOutlineCurve(extension, HolderOnItsExtension(tool))
                                             : (hasExtension ? extension : holder);
        c.holderBase = aboveBody;
        break;
    case ToolWithExtension:
        c.holder = extension;
        c.holderBase = hasExtension ? aboveBody : 0.0;
        break;
    case ToolWithHolder:
        c.holder = holder;
        c.holderBase = hasHolder ? aboveBody + (hasExtension ? X : 0.0) : 0.0;
        break;
    case ExtensionTouch:
    case HolderTouch: {
        if (type == SourceBodyType::Fixture) c.cutting = enlarge(cutting.contour);
        c.nonCutting = enlarge(nonCutting.contour);
        c.arbor = enlarge(shank);
        const bool present = kind == ExtensionTouch ? hasExtension : hasHolder;
        c.holder = present ? enlarge(kind == ExtensionTouch ? extension : holder) : Geometry2D::Curve();
        c.holderBase = present ? aboveBody - e + (kind == HolderTouch && hasExtension ? X : 0.0) : 0.0;
        // The verifier stands each part on the top of the one before it, and an
        // enlarged profile is 2e taller: the non-cutting part and the arbor stand
        // that much lower, so the tops stay where the tool's are and the holder,
        // lowered by e, reaches e below the tool's holder.
        c.nonCuttingDrop = 2.0 * e + (type == SourceBodyType::Fixture ? 2.0 * e : 0.0);
        c.arborDrop = 2.0 * e;
        break;
    }
    default:
        return {};
    }
    // Against the finished part the flutes are judged within the machining's
    // cut tolerance: a tool of its hole's size touches the wall rather than
    // notching it, and the chords of a path calculated to a tolerance may cut
    // that far into a round wall. They are shrunk by the tolerance all round,
    // and the non-cutting part, which the verifier stands on their top, is
    // raised back to where it was.
    if (type == SourceBodyType::Part && (kind == ToolWithExtension || kind == ToolWithHolder)) {
        const double tolerance = std::max(toleranceMm, kCutToleranceMm) / 1000.0;
        if (Geometry2D::Curve shrunk = Enlarged(cutting.contour, -tolerance); !shrunk.IsEmpty()) {
            c.cutting = std::move(shrunk);
            c.cuttingLift = tolerance;
            c.nonCuttingDrop = -tolerance;
        }
    }

    // The verifier stands the non-cutting part on the cutting part; a counterbore's
    // and a tap's starts down at the tip instead.
    const KVRect cuttingBox = cutting.contour.GetBoundRect();
    const bool fromTip = dynamic_cast<const Tools2::CounterboreAxialToolLogic*>(logic) ||
                                dynamic_cast<const Tools2::TapAxialToolLogic*>(logic);
    const MwContour cuttingContour = MakeMwContour(std::move(c.cutting), cuttingBox.lower + c.cuttingLift);
    const MwContour nonCuttingContour =
        MakeMwContour(std::move(c.nonCutting), (fromTip ? -cuttingBox.upper : 0.0) - c.nonCuttingDrop);
    const MwContour arborContour = MakeMwContour(std::move(c.arbor), -c.arborDrop);
    const MwContour holderContour = MakeMwContour(std::move(c.holder), c.holderBase);

    using Solid = cadcam::mwRevolvedSolidDefinition<double>;
    std::vector<cadcam::mwGenericRevolvedTool::PartPtr> parts{
        cadcam::mwGenericRevolvedTool::PartPtr(new cadcam::mwCuttingPartDefinition<double>(Solid(cuttingContour, 1))),
        cadcam::mwGenericRevolvedTool::PartPtr(
            new cadcam::mwNonCuttingPartDefinition<double>(Solid(nonCuttingContour, 1)))};
    const cadcam::mwHolderDefinition<double> holderPart(Solid(holderContour, 1));
    const cadcam::mwArborDefinition<double> arborPart(Solid(arborContour, 1));
    return misc::mwAutoPointer<cadcam::mwTool>(new cadcam::mwGenericRevolvedTool(holderPart, arborPart, parts, 1));
}

mwvToolSettings MwVerifierSession::MakeToolSettings(const Tool& tool, std::int32_t kind, SourceBodyType type) {
    mwvToolSettings s;
    const std::uint8_t t0 = type == SourceBodyType::Stock;
    const std::uint8_t t2 = type == SourceBodyType::Fixture;
    const std::uint8_t tn = type != SourceBodyType::Stock;
    const bool withExtension = tool.GetExtensionProp().HasExtension();
    // Bytes are numbered from 1 within a group; group g is s.groups[g - 1].
    auto set = [&](int group, int byte, std::uint8_t value) { s.groups[group - 1][byte - 1] = value; };
    auto extensionGroups = [&] {
        set(1, 1, 1);
        set(1, 2, tn);
        for (int g = 2; g <= 4; ++g) set(g, 1, 1), set(g, 2, 1);
    };
    auto touchGroup = [&](int g) { set(g, 1, tn), set(g, 2, 1), set(g, 8, t0); };
    auto extensionTouchGroups = [&] {
        set(1, 1, t2);
        set(1, 2, t2);
        for (int g = 2; g <= 4; ++g) touchGroup(g);
    };
    switch (kind) {
    case WholeTool:
        for (int g = 1; g <= 4; ++g) set(g, 1, 1), set(g, 3, 1);
        break;
    case ToolWithExtension:
        extensionGroups();
        break;
    case ToolWithHolder:
        if (withExtension) set(4, 1, 1), set(4, 2, 1);
        else extensionGroups();
        break;
    case ExtensionTouch:
        extensionTouchGroups();
        break;
    case HolderTouch:
        if (withExtension) touchGroup(4);
        else extensionTouchGroups();
        break;
    default:
        return s;
    }
    // A fixture stays whole: a tool that reaches into it removes nothing, so
    // that every later contact with the same spot is met and reported too.
    if (t2 && kind != WholeTool)
        for (auto& group : s.groups) group[mwvToolSettings::Removes] = 0;
    s.touchDistance = IsTouchCopy(kind) && t0 ? 0.0f : -1.0f;
    return s;
}

void MwVerifierSession::AddTool(Tool& tool, Rgb color, std::int32_t machiningIndex, SourceBodyType type,
                                const misc::mwAutoPointer<cadcam::mwTool>& placed, float toleranceMm) {
    if (machiningIndex < 0) return;
    const auto index = static_cast<std::size_t>(machiningIndex);
    mwvColorMap& colors = verifier_->GetColorMap(mwMachSimVerifier::ColorByToolId);
    auto colourOf = [&](std::int32_t kind) { return IsTouchCopy(kind) ? touchingColor_ : color; };

    if (index < toolElements_.size()) {
        // Registered already: recolour the entries that carry the elements' ids.
        const auto& entries = colors.GetEntries();
        for (const auto& [kind, id] : toolElements_[index]) {
            const Rgb rgb = colourOf(kind);
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i].key == static_cast<float>(id))
                    colors.SetEntry(static_cast<int>(i), entries[i].key, rgb.red, rgb.green, rgb.blue);
        }
        return;
    }
    toolElements_.resize(index + 1);

    const bool hasHolder = tool.GetHolderProp().HasHolder();
    const bool hasExtension = tool.GetExtensionProp().HasExtension();
    std::vector<std::int32_t> kinds;
    if (type == SourceBodyType::Stock && !alsoRemove_ && !markTouching_) {
        kinds.push_back(WholeTool);
    } else {
        const bool withExtension = hasExtension || !hasHolder;
        if (withExtension) kinds.push_back(ToolWithExtension);
        if (hasHolder) kinds.push_back(ToolWithHolder);
        if (markTouching_ && withExtension) kinds.push_back(ExtensionTouch);
        if (markTouching_ && hasHolder) kinds.push_back(HolderTouch);
    }

    for (std::int32_t kind : kinds) {
        const misc::mwAutoPointer<cadcam::mwTool> kernelTool = CreateVerifierTool(tool, kind, type, placed, toleranceMm);
        if (!kernelTool) continue;
        const std::int32_t id = nextToolId_;
        toolElements_[index].emplace(kind, id);
        verifier_->AddTool(kernelTool, id);
        const Rgb rgb = colourOf(kind);
        colors.AddEntry(static_cast<float>(id), rgb.red, rgb.green, rgb.blue);
        verifier_->SetCurrentTool(id);
        ++nextToolId_;
        verifier_->SetToolSettings(MakeToolSettings(tool, kind, type), true);
    }
}

}  // namespace Kavri::Cam::MW
