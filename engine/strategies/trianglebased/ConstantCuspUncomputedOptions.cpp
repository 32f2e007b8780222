#include "engine/strategies/trianglebased/ConstantCuspUncomputedOptions.h"

#include "engine/framework/UncomputedOptions.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"

namespace Kavri::Cam::MW::TriangleBased {
namespace {
constexpr int kUVCurves = 1, kUserPasses = 1;
// Numbered apart from the validator's names, with which this source shares a unit.
constexpr int kMeshGeometry = 0, kParallelPassForm = 0, kInsideCut = 0;
}  // namespace

void RefuseUncomputedCuspOptions(Auxiliary::BaseValidityChecker& checker, Machining& machining) {
    auto root = ConstantCuspStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    {
        auto path = checker.WithParametersPath({&root.Geometry});
        RefuseUncomputed(checker, g.MachiningGeometry, g.MachiningGeometry.GetValue() == kUVCurves,
                         TranslatedFormat(L"KavriCAM:MW.TriangeBased.ConstantCusp.Uncomputed.UVCurves",
                                 L"Finishing between UV curves is not computed; choose the mesh or the slope angles "
                                 L"as the machining geometry"));
    }
    auto path = checker.WithParametersPath({&root.Strategy});
    RefuseUncomputed(checker, s.ProcessSteepRegion, s.ProcessSteepRegion.GetValue(),
                     TranslatedFormat(L"KavriCAM:MW.TriangeBased.ConstantCusp.Uncomputed.SteepRegion",
                             L"Perpendicular and adaptive passes on steep regions are not computed; turn off the "
                             L"machining of steep regions (the parallel passes close up on steep ground by "
                             L"themselves)"));
    RefuseUncomputed(checker, s.MultiPassesNumber, s.MultiPassesNumber.GetValue() > 1,
                     TranslatedFormat(L"KavriCAM:MW.TriangeBased.ConstantCusp.Uncomputed.MultiPasses",
                             L"Several passes along the slopes are not computed; give 1 pass"));
    RefuseUncomputed(checker, s.PassesNumberMode, s.PassesNumberMode.GetValue() == kUserPasses,
                     TranslatedFormat(L"KavriCAM:MW.TriangeBased.ConstantCusp.Uncomputed.SidePasses",
                             L"Pass counts on each side are not computed; choose automatic side passes"));
    RefuseUncomputed(checker, s.CutSide, s.CutSide.GetValue() != kInsideCut,
                     TranslatedFormat(L"KavriCAM:MW.TriangeBased.ConstantCusp.Uncomputed.CutSide",
                             L"Passes outside the machined area are not computed; cut inside"));
    // The calculation takes a number of layers a step apart. Layers belong to
    // parallel passes on the mesh (and the UV curves, refused above): with
    // other passes they are out of use, and what they hold is never refused.
    auto layersPath = checker.WithParametersPath({&root.Strategy, &s.Layers});
    auto& layers = *s.Layers.Get();
    const bool layered = g.MachiningGeometry.GetValue() == kMeshGeometry && s.PassForm.GetValue() == kParallelPassForm;
    RefuseUncomputed(checker, layers.TotalDepth, layered && layers.TotalDepth.GetValueAs(KVUnits::Millimeter) > 1e-6,
                     TranslatedFormat(L"KavriCAM:MW.TriangeBased.ConstantCusp.Uncomputed.TotalDepth",
                             L"Layers down to a total depth are not computed; give the total depth 0 and the "
                             L"number of layers with the step between them"));
}

}  // namespace Kavri::Cam::MW::TriangleBased
