#include "engine/strategies/holemaking/HoleThreadMillingValidator.h"

#include "engine/convert/HoleMakingConverter.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/parameters/milling/MillingEnums.h"
#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "engine/strategies/holemaking/HoleThreadMillingChecker.h"
#include "engine/strategies/holemaking/HoleThreadMillingStrategy.h"
#include "engine/strategies/holemaking/HoleValidationFrame.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "engine/parameters/TranslateKey.h"
#include "kavri/scene/PickFilters.h"
#include "kavri/host/Text.h"

#include <climits>
#include <cmath>

namespace Kavri::Cam::MW::HoleMaking {
namespace {
using Auxiliary::BaseValidityChecker;

constexpr int kSpecifiedDepth = 0;
constexpr int kCommonDepth = 1;
constexpr int kHelical = 3;
constexpr int kWidthAndLength = 0;
constexpr int kClearancePlane = 4;
constexpr int kClearanceArea = 5;
constexpr int kFaceElement = 3;

// The text of a per-hole key for the 1-based hole number.
CString HoleText(const wchar_t* key, const wchar_t* text, int hole) {
    return FormatString(TranslatedFormat(key, text).GetString(), hole);
}

CString LeadMessage(const wchar_t* key, const wchar_t* text, const BaseParameterAccessor& parameter,
                    const CString& relation, double bound, const CString& unit) {
    const CString head = FormatString(TranslatedFormat(key, text).GetString(), NameOf(parameter).GetString());
    return FormatString(L"%ls %ls %.4f %ls", head.GetString(), relation.GetString(), bound, unit.GetString());
}

// A thread mill that cannot circle inside the picked hole, named with both
// diameters (mm).
void ReportThreadMillDoesNotFit(BaseValidityChecker& checker, int hole, double toolDiameter, double holeDiameter) {
    RefuseHoleDiameters(checker, L"KavriCAM:MW.HoleMaking.ThreadMillDoesNotFit",
                        L"Hole %i: the tool's diameter %.4f %ls leaves it no room to circle in the hole's diameter "
                        L"%.4f %ls; use a thread mill narrower than the hole",
                        hole, toolDiameter, holeDiameter);
}

// The lead-in or lead-out members of the lead group.
struct LeadSide {
    const BoolParameterAccessor& use;
    const IntParameterAccessor& type;
    const DoubleParameterAccessor& height;
    const IntParameterAccessor& movementParams;
    const DoubleParameterAccessor& length;
    const DoubleParameterAccessor& width;
    const DoubleParameterAccessor& arcDiameterPercent;
    const DoubleParameterAccessor& arcSweep;
    const DoubleParameterAccessor& tanExtPercent;
    const DoubleParameterAccessor& tanExtValue;
    CString (*message)(const BaseParameterAccessor&, const CString&, double, const CString&);
};

void ValidateLead(BaseValidityChecker& checker, const LeadSide& lead, bool internal, DoubleValue& highest) {
    if (!lead.use.GetValue()) return;
    const CString mm = UnitName(Mm());
    const CString ge = L"\u2265";
    const CString gt = L">";
    const DoubleValue zero = Millimetres(0.0);
    if (highest.IsValueLess(lead.height.GetValue())) highest = lead.height.GetValue();
    ExpectGreaterOrEqual(checker, lead.height, zero, lead.message(lead.height, ge, 0.0, mm));
    if (lead.type.GetValue() == kHelical) {
        if (lead.movementParams.GetValue() == kWidthAndLength) {
            ExpectGreaterOrEqual(checker, lead.length, zero, lead.message(lead.length, ge, 0.0, mm));
            ExpectGreaterOrEqual(checker, lead.width, zero, lead.message(lead.width, ge, 0.0, mm));
        } else {
            ExpectGreater(checker, lead.arcDiameterPercent, DoubleValue(0.0),
                          lead.message(lead.arcDiameterPercent, gt, 0.0, L"%"));
            ExpectGreaterOrEqual(checker, lead.arcSweep, DoubleValue(0.0, KVUnits::Degree.GetUnit()),
                                 lead.message(lead.arcSweep, ge, 0.0, UnitName(KVUnits::Degree.GetUnit())));
        }
    } else {
        ExpectGreaterOrEqual(checker, lead.length, zero, lead.message(lead.length, ge, 0.0, mm));
    }
    if (!internal) {
        ExpectGreaterOrEqual(checker, lead.tanExtPercent, DoubleValue(0.0), lead.message(lead.tanExtPercent, ge, 0.0, L"%"));
        ExpectGreaterOrEqual(checker, lead.tanExtValue, zero, lead.message(lead.tanExtValue, ge, 0.0, mm));
    }
}

// The approach and retract heights, the leads, the movement gaps and the
// clearance above the holes.
void ValidateAuxiliaryMovements(BaseValidityChecker& checker, HoleThreadMillingParametersAccessor& root,
                                CKvw32Doc& document, const MCS* mcs, SafetyZone* zone, bool internal) {
    auto& auxiliary = *root.AuxiliaryTransformation.Get();
    auto& approach = *auxiliary.EntryAndExit->ApproachRetract.Get();
    auto& transition = *auxiliary.Transition.Get();
    auto& leads = *auxiliary.LeadInOut.Get();
    auto& level = *auxiliary.MovementLevel.Get();
    auto& holes = root.Geometry->ThreadMillingHoles;
    ValidateApproachRetractHeights(checker, approach, level, holes, document, mcs, zone);

    DoubleValue highest = Millimetres(0.0);
    ValidateLead(checker,
                 {leads.LeadInUse, leads.LeadInType, leads.LeadInHeight, leads.LeadInMovementParams, leads.LeadInLength,
                  leads.LeadInWidth, leads.LeadInArcDiameterPercent, leads.LeadInArcSweep, leads.LeadInTanExtPercent,
                  leads.LeadInTanExtValue, &MakeLeadInMessage},
                 internal, highest);
    ValidateLead(checker,
                 {leads.LeadOutUse, leads.LeadOutType, leads.LeadOutHeight, leads.LeadOutMovementParams,
                  leads.LeadOutLength, leads.LeadOutWidth, leads.LeadOutArcDiameterPercent, leads.LeadOutArcSweep,
                  leads.LeadOutTanExtPercent, leads.LeadOutTanExtValue, &MakeLeadOutMessage},
                 internal, highest);
    ValidateLevelAboveHoles(checker, approach, transition, level, highest, holes, document, mcs);
}
}  // namespace

CString MakeLeadInMessage(const BaseParameterAccessor& parameter, const CString& relation, double bound,
                          const CString& unit) {
    return LeadMessage(L"KavriCAM:MW.HoleMaking.LeadInShouldBe", L"%ls should be", parameter, relation, bound, unit);
}

CString MakeLeadOutMessage(const BaseParameterAccessor& parameter, const CString& relation, double bound,
                           const CString& unit) {
    return LeadMessage(L"KavriCAM:MW.HoleMaking.LeadOutShouldBe", L"%ls should be", parameter, relation, bound, unit);
}

std::unique_ptr<ParameterUsageChecker> HoleThreadMillingValidator::CreateUsageChecker() {
    return std::make_unique<HoleThreadMillingChecker>(*GetContext().GetMachining());
}

std::pair<int, int> HoleThreadMillingValidator::GetRangeAxialPasses(Machining& machining) {
    std::pair<int, int> range{1, INT_MAX};
    auto root = HoleThreadMillingStrategy::GetParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    const double pitch = geometry.ThreadPitch.GetValue().GetValueAs(Mm());
    HoleThreadMillingDefaultGetter defaults(machining);
    const VariantValue minimum = defaults(strategy.AxialPasses);
    if (minimum.IsValid() && minimum.HoldsInt()) range.first = minimum.AsIntValue().GetValue();

    const auto mill = GetThreadMill(machining);
    if (!mill) return range;
    const int teeth = mill->Teeth.GetValue();
    std::optional<double> length;  // mm
    if (strategy.HoleDepth.GetValue() == kCommonDepth) {
        length = (mill->TurnKind.GetValue() == 1 ? strategy.HoleDepthFromToolLength : strategy.CommonHoleDepth)
                     .GetValue()
                     .GetValueAs(Mm());
    } else {
        std::optional<DoubleValue> shallowest;
        auto& holes = geometry.ThreadMillingHoles;
        for (int i = 0; i < holes.GetCount(); ++i) {
            const auto hole = holes.GetAt(i);
            if (!hole) continue;
            const DoubleValue depth = hole->Depth.GetValue();
            if (!shallowest || shallowest->IsValueGreater(depth)) shallowest = depth;
        }
        if (shallowest) length = shallowest->GetValueAs(Mm());
    }
    // Without a length, or with a pitch that divides nothing, nothing bounds the passes.
    if (!length || teeth < 2 || !(pitch > 0.0)) return range;
    const double turns = *length / pitch;
    const double bound = teeth > 2 ? std::floor(turns) : std::ceil(turns);
    if (std::isfinite(bound) && bound >= static_cast<double>(INT_MIN) && bound <= static_cast<double>(INT_MAX))
        range.second = static_cast<int>(bound);
    return range;
}

bool HoleThreadMillingValidator::Validate(BaseValidityChecker& checker) const {
    const ToolPathTaskContext& context = GetContext();
    Machining* machining = context.GetMachining();
    CKvw32Doc* document = context.GetDocument();
    if (!machining || !document) return false;

    auto root = HoleThreadMillingStrategy::GetParameters(*machining);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    HoleThreadMillingChecker usage(*machining);
    DirectGeometryAccessor geometries(&machining->GetGeometrySet());
    const MCS* mcs = geometries.GetMCS(true);
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    Tool* tool = context.GetTool();
    bool hasTool = false;
    const double diameter = ConverterFunctions::GetMillingToolDiameter(machining, hasTool).GetValueAs(Mm());
    const auto mill = GetThreadMill(*machining);
    const int kind = mill ? mill->TurnKind.GetValue() : -1;
    const bool carries = mill && mill->ThreadRange.GetValue();
    const bool internal = geometry.ThreadMillingStrategy.GetValue() == static_cast<int>(ThreadMillingStrategy::Internal);
    const auto fromSource = [](const BaseParameterAccessor& p) {
        const auto* value = dynamic_cast<const CalculatedValue*>(p.GetValueOrDefault());
        return value && value->IsFromSource();
    };
    const bool userAxialPasses = strategy.SetAxialPasses.GetValue() &&
                                 strategy.AxialPassesMethod.GetValue() == static_cast<int>(AxialPassesMethods::User) &&
                                 !fromSource(strategy.AxialPasses);
    using Thread::Specifications::ThreadSide;
    const ThreadSide side = internal ? ThreadSide::Internal : ThreadSide::External;
    // Whether the pick is a hole (or boss) at all, and whether the tool fits it.
    const Pemlo::CylinderFaceFilterWithAxisCheck shape(false, lcs, nullptr, side);
    const Pemlo::CylinderFaceFilterWithAxisCheck filter(false, lcs, tool, side);
    const CString mm = UnitName(Mm());
    const CString prefix = checker.PrefixForAutoMessages();

    // Hole positions in a frame that cannot be inverted would be made up.
    if (mcs) checker.ExpectTrue(MapFromGlobal(lcs).has_value(), CString(SingularSystemMessage()));

    std::optional<DoubleValue> depthBound;
    if (mill && kind == 1 && strategy.HoleDepth.GetValue() == kSpecifiedDepth && userAxialPasses) {
        const DoubleValue p = mill->Pitch.GetValue();
        depthBound = p * static_cast<double>(mill->Teeth.GetValue() * strategy.AxialPasses.GetValue()) + p * 0.5;
    }
    {
        auto geometryPath = checker.PushParametersPath(root.Geometry);
        const CString incorrectSet = TranslateKey(L"KavriCAM:MW.HoleMaking.IncorrectHolesSet");

        if (usage(geometry.ThreadPitch) && mill && kind == 0) {
            const CString name = NameOf(geometry.ThreadPitch);
            if (carries) {
                ExpectLessOrEqual(checker, geometry.ThreadPitch, mill->MaxPitch,
                                  FormatString(L"%ls %ls \u2264 %.4f %ls", prefix.GetString(), name.GetString(),
                                               mill->MaxPitch.GetValueAs(Mm()), mm.GetString()));
                ExpectGreaterOrEqual(checker, geometry.ThreadPitch, mill->MinPitch,
                                     FormatString(L"%ls %ls \u2265 %.4f %ls", prefix.GetString(), name.GetString(),
                                                  mill->MinPitch.GetValueAs(Mm()), mm.GetString()));
            } else {
                ExpectGreater(checker, geometry.ThreadPitch, Millimetres(0.0),
                              FormatString(L"%ls %ls > %.4f %ls", prefix.GetString(), name.GetString(), 0.0, mm.GetString()));
            }
        }
        if (usage(geometry.TPI) && mill && carries && kind == 0) {
            const CString name = NameOf(geometry.TPI);
            ExpectLessOrEqual(checker, geometry.TPI, mill->MaxTPI,
                              FormatString(L"%ls %ls \u2264 %i", prefix.GetString(), name.GetString(),
                                           static_cast<int>(mill->MaxTPI.GetValue().GetValue())));
            ExpectGreaterOrEqual(checker, geometry.TPI, mill->MinTPI,
                                 FormatString(L"%ls %ls \u2265 %i", prefix.GetString(), name.GetString(),
                                              static_cast<int>(mill->MinTPI.GetValue().GetValue())));
        }

        auto& holes = geometry.ThreadMillingHoles;
        for (int i = 0; i < holes.GetCount(); ++i) {
            auto holePath = checker.PushParametersPath(holes, i);
            const int number = i + 1;
            const auto hole = holes.GetAt(i);
            if (!hole) continue;
            SelectableObject* object = hole->Point.GetObjectInfo(*document).object;
            if (!object) continue;

            if (const IdentifyElem* element = object->AsIdentify(); element && element->GetType() == kFaceElement) {
                const bool picked = shape.CanSelect(object) != nullptr;
                checker.ExpectTrue(picked, incorrectSet);
                if (picked && filter.CanSelect(object) == nullptr)
                    ReportThreadMillDoesNotFit(checker, number, diameter,
                                               ConverterFunctions::GetCylinderDiameter(object).GetValueAs(Mm()));
            }

            const CString diameterText = HoleText(L"KavriCAM:MW.HoleMaking.HoleDiameterShouldBe",
                                                  L"Hole %i: the diameter should be", number);
            const double bound =
                internal ? std::max(2.0 * (hole->ThreadHeight.GetValueAs(Mm()) + geometry.Offset.GetValueAs(Mm())) + diameter, 0.0)
                         : 0.0;
            ExpectGreater(checker, hole->Diameter, Millimetres(bound),
                          FormatString(L"%ls > %.4f %ls", diameterText.GetString(), bound, mm.GetString()));

            const CString depthText =
                HoleText(L"KavriCAM:MW.HoleMaking.HoleDepthShouldBe", L"Hole %i: the depth should be", number);
            if (depthBound)
                ExpectLessOrEqual(checker, hole->Depth, *depthBound,
                                  FormatString(L"%ls \u2264 %.4f %ls", depthText.GetString(), depthBound->GetValueAs(Mm()),
                                               mm.GetString()));
            ExpectGreater(checker, hole->Depth, Millimetres(0.0),
                          FormatString(L"%ls > %.4f %ls", depthText.GetString(), 0.0, mm.GetString()));
            if (strategy.HoleDepth.GetValue() == kSpecifiedDepth && mill) {
                if (kind == 0)
                    ExpectGreaterOrEqual(checker, hole->Depth, hole->Pitch,
                                         FormatString(L"%ls \u2265 %.4f %ls", depthText.GetString(),
                                                      hole->Pitch.GetValueAs(Mm()), mm.GetString()));
                else
                    ExpectGreaterOrEqual(checker, hole->Depth, mill->Pitch.GetValue(),
                                         FormatString(L"%ls \u2265 %.4f %ls", depthText.GetString(),
                                                      mill->Pitch.GetValueAs(Mm()), mm.GetString()));
            }

            if (mill && kind == 0) {
                const CString pitchText = HoleText(L"KavriCAM:MW.HoleMaking.HoleThreadPitchShouldBe",
                                                   L"Hole %i: the thread pitch should be", number);
                const CString tpiText = HoleText(L"KavriCAM:MW.HoleMaking.HoleThreadTPIShouldBe",
                                                 L"Hole %i: the threads per inch should be", number);
                if (carries && mill->RangeKind.GetValue() == 0) {
                    ExpectLessOrEqual(checker, hole->Pitch, mill->MaxPitch.GetValue(),
                                      FormatString(L"%ls \u2264 %.4f %ls", pitchText.GetString(),
                                                   mill->MaxPitch.GetValueAs(Mm()), mm.GetString()));
                    ExpectGreaterOrEqual(checker, hole->Pitch, mill->MinPitch.GetValue(),
                                         FormatString(L"%ls \u2265 %.4f %ls", pitchText.GetString(),
                                                      mill->MinPitch.GetValueAs(Mm()), mm.GetString()));
                } else if (carries && mill->RangeKind.GetValue() == 1) {
                    ExpectLessOrEqual(checker, hole->TPI, mill->MaxTPI.GetValue(),
                                      FormatString(L"%ls \u2264 %i", tpiText.GetString(),
                                                   static_cast<int>(mill->MaxTPI.GetValue().GetValue())));
                    ExpectGreaterOrEqual(checker, hole->TPI, mill->MinTPI.GetValue(),
                                         FormatString(L"%ls \u2265 %i", tpiText.GetString(),
                                                      static_cast<int>(mill->MinTPI.GetValue().GetValue())));
                } else if (!carries) {
                    ExpectGreater(checker, hole->Pitch, Millimetres(0.0),
                                  FormatString(L"%ls > %.4f %ls", pitchText.GetString(), 0.0, mm.GetString()));
                }
            }

            const CString heightText = HoleText(L"KavriCAM:MW.HoleMaking.HoleThreadHeightShouldBe",
                                                L"Hole %i: the thread height should be", number);
            ExpectGreater(checker, hole->ThreadHeight, Millimetres(0.0),
                          FormatString(L"%ls > %.4f %ls", heightText.GetString(), 0.0, mm.GetString()));
            if (mill) {
                const double deepest = (mill->Diameter.GetValueAs(Mm()) - mill->CoreDiameter.GetValueAs(Mm())) / 2.0;
                ExpectLessOrEqual(checker, hole->ThreadHeight, Millimetres(deepest),
                                  FormatString(L"%ls \u2264 %.4f %ls", heightText.GetString(), deepest, mm.GetString()));
            }
        }
        ExpectGreaterOrEqual(checker, geometry.Offset, Millimetres(0.0), CString());
    }

    const CString none;
    ExpectGreaterOrEqual(checker, strategy.ExitValue, Millimetres(0.0), none);
    ExpectGreaterOrEqual(checker, strategy.PauseTime, DoubleValue(0.0, KVUnits::Second.GetUnit()), none);
    ExpectGreaterOrEqual(checker, strategy.CutTolerance, DoubleValue(0.0001), none);
    if (hasTool)
        ExpectLessOrEqual(checker, strategy.CutTolerance, DoubleValue(diameter / 20.0),
                          FormatString(L"%ls < 0.1 * %ls", NameOf(strategy.CutTolerance).GetString(),
                                       TranslateKey(L"KavriCAM:Tools.Radius").GetString()));
    ExpectGreater(checker, strategy.LeftoverPartStep, DoubleValue(0.0), none);
    ExpectGreater(checker, strategy.DistanceStep, Millimetres(0.0), none);
    ExpectGreater(checker, strategy.CutsStep, IntValue(0), none);
    ExpectGreater(checker, strategy.MaxDistance, Millimetres(0.0), none);
    ExpectGreater(checker, strategy.MinDistance, Millimetres(0.0), none);
    ExpectGreater(checker, strategy.MultiPassesNumber, IntValue(0), none);
    ExpectGreater(checker, strategy.MultiPassesSpacing, Millimetres(0.0), none);

    if (mill && userAxialPasses) {
        const int passes = strategy.AxialPasses.GetValue();
        if (kind == 1 && strategy.HoleDepth.GetValue() == kCommonDepth) {
            const int teeth = mill->Teeth.GetValue();
            const int counted = passes == 1 ? teeth : teeth - 1;
            ExpectLessOrEqual(checker, strategy.HoleDepthFromToolLength,
                              mill->Pitch.GetValue() * static_cast<double>(counted * passes), none);
        }
        const auto [minimum, maximum] = GetRangeAxialPasses(*machining);
        ExpectLessOrEqual(checker, strategy.AxialPasses, DoubleValue(static_cast<double>(maximum)), none);
        ExpectGreaterOrEqual(checker, strategy.AxialPasses, DoubleValue(static_cast<double>(minimum)), none);
    }

    HoleMachiningRegimesChecker<HoleThreadMillingStrategy>::Validate(checker, context);
    ValidateAuxiliaryMovements(checker, root, *document, mcs, geometries.GetSafetyZone(true), internal);
    return checker.IsValid();
}

}  // namespace Kavri::Cam::MW::HoleMaking
