#include "kavri/host/Materials.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/host/ModulePath.h"
#include "kavri/pk/pk.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>

namespace Kavri::Cam {
namespace {

// The volume a closed triangulation encloses (triangles turned outwards).
double FacetVolume(const GeometricBody& body) {
    int tag = 0, transf = 0;
    if (!body.GetInstance(&tag, &transf, nullptr)) return 0.0;
    PK_TOPOL_facet_o_t options;
    PK_TOPOL_facet_r_t facets{};
    if (PK_TOPOL_facet(1, &tag, &transf, &options, &facets) != PK_ERROR_no_errors) return 0.0;
    double six = 0.0;
    for (int t = 0; t < facets.n_triangles; ++t) {
        const double* a = facets.points + 3 * facets.triangles[3 * t];
        const double* b = facets.points + 3 * facets.triangles[3 * t + 1];
        const double* c = facets.points + 3 * facets.triangles[3 * t + 2];
        six += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    PK_TOPOL_facet_r_f(&facets);
    return std::abs(six) / 6.0;
}

double MetresOf(const kvaux::RealParameter& length) {
    const kvtypes::Unit* unit = kvtypes::Unit::Find(length.GetUnitId());
    return unit && unit->GetType() == kvtypes::UnitType::Length ? length.GetValueAs(KVUnits::Meter) : length.GetValue();
}

std::filesystem::path DefaultLibrary() {
    const CString folder = ModulePath::Get(reinterpret_cast<const void*>(&GetMaterialLibraryManager));
    if (folder.IsEmpty()) return {};
    return std::filesystem::path(folder.ToUtf8()) / ".." / "share" / "materials" / "library.tsv";
}

}  // namespace

DocumentMaterial::DocumentMaterial(CKvw32Doc*, const Material3DBase& from)
    : Material3DBase(from.GetMaterialName(), from.GetDensity()) {}

void DocumentMaterial::Initialize(KVDocRegenContext&) {}

MaterialLibraryManager::MaterialLibraryManager() {
    if (const auto file = DefaultLibrary(); !file.empty()) Load(file);
}

MaterialLibraryManager& MaterialLibraryManager::Instance() {
    static MaterialLibraryManager manager;
    return manager;
}

MaterialLibraryManager& GetMaterialLibraryManager() { return MaterialLibraryManager::Instance(); }

bool MaterialLibraryManager::Load(const std::filesystem::path& file) {
    materials_.clear();
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string::npos) continue;
        double density = 0.0;
        const char* first = line.data() + tab + 1;
        const char* last = line.data() + line.size();
        const auto [end, error] = std::from_chars(first, last, density);
        if (error != std::errc() || end != last || !(density > 0.0) || !std::isfinite(density)) continue;
        materials_.push_back(std::make_unique<Material3DBase>(CString(std::string_view(line.data(), tab)), density));
    }
    return true;
}

const Material3DBase* MaterialLibraryManager::GetMaterialAsName(const CString& name, const CString&, int) const {
    for (const auto& material : materials_)
        if (material->GetMaterialName() == name) return material.get();
    return nullptr;
}

DocumentMaterial* FindDocumentMaterial(const CKvw32Doc* document, const CString& name) {
    if (!document || name.IsEmpty()) return nullptr;
    for (DocumentMaterial* material : document->GetObjectsOf<DocumentMaterial>())
        if (material->GetMaterialName() == name) return material;
    return nullptr;
}

Material3DBase* VisualProperty::GetMaterial() const { return FindDocumentMaterial(owner_->GetDocumentPtr(), material_); }

Material3DBase* VisualProperty::GetCoatingMaterial() const {
    return FindDocumentMaterial(owner_->GetDocumentPtr(), coating_);
}

bool VisualProperty::SetMaterial(CKvw32Doc* document, const CString& name, int) {
    if (!FindDocumentMaterial(document, name)) return false;
    material_ = name;
    return true;
}

bool VisualProperty::SetCoatingMaterial(CKvw32Doc* document, const CString& name, int) {
    if (!FindDocumentMaterial(document, name)) return false;
    coating_ = name;
    return true;
}

double VolumeOf(const SelScnObj& object) {
    if (const auto* stock = dynamic_cast<const Stock*>(&object); stock && stock->GetStockType() == StockTypes::BoundingBody) {
        const auto& d = stock->GetDimensionProp();
        switch (stock->GetBoundingBodyProp().GetParameters().GetType()) {
        case 0: return MetresOf(d.GetDimension(0)) * MetresOf(d.GetDimension(1)) * MetresOf(d.GetDimension(2));
        case 1: {
            const double r = MetresOf(d.GetDimension(3)) / 2.0;
            return std::numbers::pi * r * r * MetresOf(d.GetDimension(2));
        }
        default: return 0.0;
        }
    }
    double volume = 0.0;
    for (const GeometricBody* body : object.GetSolids()) volume += FacetVolume(*body);
    return volume;
}

DoubleValue Part::GetMass() const {
    if (!mass_.IsMassDefault()) return mass_.GetStoredMass();
    const Material3DBase* material = visual_.GetMaterial();
    return DoubleValue(material ? VolumeOf(*this) * material->GetDensity() : 0.0, KVUnits::Kilogram);
}

Material3DBase* MaterialUtilStockProp::GetFinalMaterial() const { return stock_->GetVisualProperty().GetMaterial(); }

void MaterialUtilStockProp::SetMass(const DoubleValue& mass, bool) { mass_.SetStoredMass(mass); }

DoubleValue MaterialUtilStockProp::CalculateMass(const Material3DBase& material,
                                                 const std::vector<const SelScnObj*>& objects) {
    double volume = 0.0;
    for (const SelScnObj* object : objects)
        if (object) volume += VolumeOf(*object);
    return DoubleValue(volume * material.GetDensity(), KVUnits::Kilogram);
}

double MaterialUtilStockProp::CalculateMaterialUtil(const DoubleValue& partMass, const DoubleValue& stockMass) {
    const double stock = stockMass.GetValueAs(KVUnits::Kilogram);
    return stock > 0.0 ? partMass.GetValueAs(KVUnits::Kilogram) / stock : 0.0;
}

std::vector<const SelScnObj*> MaterialUtilStockProp::GetObjects(bool) const { return objects_; }

}  // namespace Kavri::Cam
