#pragma once
// The example catalogue as a store in memory, with the identifiers the tests use.

#include "TestData.h"
#include "TestFiles.h"

#include "kavri/pdm/Store.h"

#include <fstream>
#include <sstream>

namespace Kavri::Testing::Pdm {

using namespace Kavri::Tarsk::Model;

inline std::string CatalogueText() { return Kavri::Testing::ReadFile(SourcePath("examples/pdm/catalogue.pdm.json")); }

inline Guid G(const wchar_t* text) { return Guid::Parse(text); }

// References, groups, parameters, classes and objects of the catalogue.
inline const Guid kHolders = G(L"a1b2c3d4-0001-4a00-8000-000000000001");
inline const Guid kTools = G(L"a1b2c3d4-0002-4a00-8000-000000000001");
inline const Guid kHolderName = G(L"c0000000-0000-4000-8000-000000000001");
inline const Guid kHolderLength = G(L"c0000000-0000-4000-8000-000000000002");
inline const Guid kHolderTaper = G(L"c0000000-0000-4000-8000-000000000003");
inline const Guid kHierarchyGroup = G(L"b0000000-0000-4000-8000-000000000010");
inline const Guid kHolderLink = G(L"b0000000-0000-4000-8000-000000000012");
inline const Guid kSteps = G(L"b0000000-0000-4000-8000-000000000013");
inline const Guid kName = G(L"c0000000-0000-4000-8000-000000000010");
inline const Guid kDiameter = G(L"c0000000-0000-4000-8000-000000000011");
inline const Guid kFlutes = G(L"c0000000-0000-4000-8000-000000000012");
inline const Guid kCoated = G(L"c0000000-0000-4000-8000-000000000013");
inline const Guid kToolType = G(L"c0000000-0000-4000-8000-000000000015");
inline const Guid kStepKind = G(L"c0000000-0000-4000-8000-000000000020");
inline const Guid kStepDiameter = G(L"c0000000-0000-4000-8000-000000000021");
inline const Guid kFolder = G(L"d0000000-0000-4000-8000-000000000010");
inline const Guid kEndMill = G(L"d0000000-0000-4000-8000-000000000011");
inline const Guid kBallMill = G(L"d0000000-0000-4000-8000-000000000012");
inline const Guid kDrill = G(L"d0000000-0000-4000-8000-000000000013");
inline const Guid kStep = G(L"d0000000-0000-4000-8000-000000000020");
inline const Guid kHolderClass = G(L"d0000000-0000-4000-8000-000000000001");
inline const Guid kMillingFolder = G(L"e0000000-0000-4000-8000-000000000010");
inline const Guid kDrillingFolder = G(L"e0000000-0000-4000-8000-000000000011");
inline const Guid kEndMill10 = G(L"e0000000-0000-4000-8000-000000000012");
inline const Guid kBallMill6 = G(L"e0000000-0000-4000-8000-000000000013");
inline const Guid kDrill85 = G(L"e0000000-0000-4000-8000-000000000014");
inline const Guid kShrinkHolder = G(L"e0000000-0000-4000-8000-000000000001");
inline const Guid kColletChuck = G(L"e0000000-0000-4000-8000-000000000002");

inline ParameterGroupPtr Group(const ServerConnection& c, const Guid& reference, const Guid& group) {
    for (const auto& g : c.ReferenceCatalog().Find(reference)->Description()->GetAllGroups())
        if (g->Guid() == group) return g;
    return nullptr;
}

inline ClassObjectPtr Class(const ServerConnection& c, const Guid& reference, const Guid& cls) {
    if (auto found = c.ReferenceCatalog().Find(reference)->Classes().Find(cls)) return found;
    return Group(c, reference, kSteps)->Classes().Find(cls);
}

inline std::wstring Text(const ReferenceObjectPtr& object, const Guid& parameter) {
    auto value = object->ParameterValues().GetParameter(parameter);
    return value ? value->ToString() : L"<none>";
}

}  // namespace Kavri::Testing::Pdm
