#pragma once
// examples/plate as the path checker sees it: the part faceted once, from the
// example itself.

#include "PathChecker.h"
#include "TestData.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"

namespace Kavri::Testing {

inline const Mesh& ThePlate() {
    static const Mesh plate = [] {
        Mesh mesh;
        const auto loaded = Kavri::Cam::LoadDocument(SourcePath("examples/plate/plate.kcam.json"));
        for (auto* object : loaded.document->GetObjectsOf<Kavri::Cam::Part>()) mesh.AddObject(*object, 0.005);
        return mesh;
    }();
    return plate;
}

}  // namespace Kavri::Testing
