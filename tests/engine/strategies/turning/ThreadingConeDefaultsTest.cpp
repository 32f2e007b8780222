// The threading diameter taken from a tapered thread: a conical face picked
// as the thread, and thread and threaded hole features of the pipe standard
// laid on it, give the diameter of the cone's larger end when the cutting
// direction and the cone's side differ and of its smaller end when they agree.

#include "TestNames.h"
#include "TurningScene.h"

#include "engine/strategies/turning/ThreadingDefaultGetter.h"
#include "engine/strategies/turning/ThreadingStrategy.h"
#include "kavri/geometry/Solids.h"
#include "kavri/host/ThreadHoles.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/kvpk/Info.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;
using Kavri::Thread::Specifications::ThreadInfoEx;

namespace {

// A cone 20 mm across at its base narrowing to 16 mm 20 mm along the axis.
constexpr double kLargeEndMm = 20, kSmallEndMm = 16;
const int kPipe = static_cast<int>(Tools2::ThreadStandard::Pipe), kMetric = static_cast<int>(Tools2::ThreadStandard::Metric);

struct ConeScene : TurningScene {
    CKVBodyRepresentation& body = AddBody(doc, "cone", Kavri::Geometry::MakeCone({0, 0, 0}, {0, 0, 1}, 0.010, 0.008, 0.020));
    AddSelScnObj* cone = ConeFace();

    ConeScene() { machining.GetParameters().SetType(ThreadingParametersAccessor::GetType()); }

    AddSelScnObj* ConeFace() {
        for (int i = 0;; ++i) {
            AddSelScnObj* face = doc.GetElement(body, IdentifyType::Face, i);
            if (!face) return nullptr;
            if (kvpk::FaceInfo(face->GetEntity()).GetSurfaceClass() == PK_CLASS_cone) return face;
        }
    }
    // A feature of the standard laid on the conical face (or on no face).
    template <class Feature>
    Feature& AddThread(int standard, bool onFace = true) {
        ThreadInfoEx info;
        info.standard = standard;
        info.diameter = 0.018;
        info.pitch = 0.0015;
        info.length = 0.020;
        info.sizeEntry = UniqueIdentifier::FromString(L"7a1c0d52-3f4e-4b8a-9c61-5e2f0a9b7d13");
        std::vector<int> tags;
        std::vector<Reference3D2D> faces;
        if (onFace) {
            tags.push_back(cone->GetEntity());
            faces.emplace_back(&doc, doc.ReferenceOf(cone));
        }
        auto& feature = AddObject(doc, "thread", std::make_unique<Feature>(body, *body.GetSolids().front(), tags));
        feature.SetThreadProp(ThreadFeatureBase::ThreadProp(info, faces));
        LayThreadData(feature);
        return feature;
    }
    // The thread marked conical as the form marks it on a cone, or not.
    double Diameter(SelectableObject* element, bool directionsDiffer, bool conical = true) {
        auto root = ThreadingStrategy::GetParameters(machining);
        auto& g = *root.Geometry.Get();
        g.Element.SetValue(doc.ReferenceOf(element));
        g.CuttingDirection.SetValue(1);
        g.UseConicalThread.SetValue(conical);
        g.ConicalThread.SetValue(directionsDiffer ? 0 : 1);
        const VariantValue value = ThreadingDefaultGetter(machining)(g.Diameter);
        return value.AsDoubleValue().GetValueAs(KVUnits::Millimeter);
    }
};

TEST(ThreadingConeDefaults, DiameterOfAConeFaceAndOfPipeThreadsOnIt) {
    struct Case {
        const char* name;
        std::function<SelectableObject*(ConeScene&)> pick;
        double differ, agree;  // mm
    };
    const double standardDefault = [] {
        ConeScene scene;
        auto root = ThreadingStrategy::GetParameters(scene.machining);
        return root.Geometry->Diameter.GetParameterDescriptor()->GetDefaultValue()->AsDouble()->GetValueAs(KVUnits::Millimeter);
    }();
    const Case cases[] = {
        {"the conical face", [](ConeScene& s) { return s.cone; }, kLargeEndMm, kSmallEndMm},
        {"a pipe thread on it", [](ConeScene& s) { return &s.AddThread<CKVThreadOper>(kPipe); }, kLargeEndMm, kSmallEndMm},
        {"a pipe threaded hole on it", [](ConeScene& s) { return &s.AddThread<Hole3D>(kPipe); }, kLargeEndMm, kSmallEndMm},
        // A parallel thread keeps its nominal diameter; a pipe thread without
        // faces has nothing to measure and takes the default.
        {"a metric thread on it", [](ConeScene& s) { return &s.AddThread<CKVThreadOper>(kMetric); }, 18, 18},
        {"a metric threaded hole on it", [](ConeScene& s) { return &s.AddThread<Hole3D>(kMetric); }, 18, 18},
        {"a pipe thread without faces", [](ConeScene& s) { return &s.AddThread<CKVThreadOper>(kPipe, false); },
         standardDefault, standardDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConeScene scene;
        ASSERT_NE(scene.cone, nullptr);
        SelectableObject* element = c.pick(scene);
        EXPECT_NEAR(scene.Diameter(element, true), c.differ, 1e-9);
        EXPECT_NEAR(scene.Diameter(element, false), c.agree, 1e-9);
        // Not marked conical: the conical direction stored plays no part.
        EXPECT_NEAR(scene.Diameter(element, true, false), scene.Diameter(element, false, false), 1e-9);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
