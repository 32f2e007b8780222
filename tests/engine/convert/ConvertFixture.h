#pragma once
// The job the converter tests run on (data/convert.kcam.json): a 100 x 60 x 20
// mm plate, a raw block up to 25 mm, a clamp up to 39.3412 mm, an MCS turned a
// quarter about Z with its origin 2 mm up (so the clamp's top is 37.3412 mm in
// it), a plane safety zone tilted so that its Z axis points down, placed at
// 102 mm (100 mm in the MCS), a point zone, an end mill with shank and holder
// and two turning cutters. Machinings: "mill" (all of it), "bare" (no tool,
// no zone), "turn-left" and "turn-right".

#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/kernel/mwGeoLib.h"

#include <gtest/gtest.h>

#include <string>

namespace Kavri::Cam::MW::Testing {

struct ConvertJob {
    LoadedDocument loaded;

    Machining& GetMachining(const std::string& id) const;
    template <class T>
    T& Get(const std::string& id) const {
        auto* object = dynamic_cast<T*>(loaded.document->FindObject(UidOfDocumentId(id)));
        if (!object) throw std::logic_error("the converter job has no object \"" + id + "\" of that kind");
        return *object;
    }
};

// Loaded once; the mill's shank and holder are added after loading (the
// document format does not describe them).
ConvertJob& Job();

// One conversion: a context over a machining of the job and a fresh kernel
// object.
struct Conversion {
    explicit Conversion(const std::string& machiningId) : context(Job().GetMachining(machiningId)) {}
    ToolPathTaskContext context;
    mwGeoLib geoLib{1};
    mw5axParams& Params() { return geoLib.GetMachParam(); }
    mwLinkParams& Links() { return geoLib.GetMachParam().GetLinkParams(); }
};

DoubleValue Mm(double value);
DoubleValue Deg(double value);
// A value marked as taken from the source.
DoubleValue FromSource(DoubleValue value);

}  // namespace Kavri::Cam::MW::Testing
