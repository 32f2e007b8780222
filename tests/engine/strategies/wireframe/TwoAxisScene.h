#pragma once
// A document with one two-axis profile machining and the model objects its
// geometry set selects: blocks as part, stock and fixture, a milling tool.

#include "MachiningScene.h"

#include "engine/strategies/wireframe/TwoAxisProfileStrategy.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/geometry/Solids.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/host/ValidityChecker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kavri::Cam::MW::Testing {

inline const kvtypes::Unit* const kMm = KVUnits::Millimeter.GetUnit();
inline DoubleValue Mm(double value) { return DoubleValue(value, kMm); }
inline double InMm(const DoubleValue& value) { return value.GetValueAs(kMm); }

class TwoAxisScene : public MachiningScene {
protected:
    TwoAxisScene() {
        machining.GetParameters().SetType(Wireframe::TwoAxisProfileParametersAccessor::GetType(), true);
    }

    Wireframe::TwoAxisProfileParametersAccessor Root() { return Wireframe::TwoAxisProfileStrategy::GetParameters(machining); }

    // What a `Validator` says of the machining, each message without the key
    // prefixes of the names in it (no catalogue is loaded, so a name is its
    // key, which ends before one of `nameEnds`); it is valid when it says nothing.
    template <class Validator>
    std::vector<std::string> ValidationTexts(const char* nameEnds) {
        Auxiliary::BaseValidityChecker checker;
        Validator validator{ToolPathTaskContext(machining)};
        const bool valid = validator.Validate(checker);
        EXPECT_EQ(valid, checker.GetMessages().empty());
        std::vector<std::string> texts;
        for (const auto& message : checker.GetMessages()) {
            std::string said = message.text.ToUtf8();
            for (size_t at; (at = said.find("KavriCAM:")) != std::string::npos;) {
                const size_t end = said.find_last_of('.', said.find_first_of(nameEnds, at)) + 1;
                said.erase(at, end - at);
            }
            texts.push_back(said);
        }
        return texts;
    }

    // Picks the objects as the machined elements.
    void PickElements(std::initializer_list<const SelectableObject*> objects) {
        auto root = Root();
        root.Geometry->SourceGeometry.SetValue(2);
        for (const SelectableObject* object : objects) {
            ModelRefValue reference(doc.ReferenceOf(object));
            root.Geometry->Elements.Add(reference);
        }
    }
};

}  // namespace Kavri::Cam::MW::Testing
