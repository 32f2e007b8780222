#include "kavri/kernel/mwMesh.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <ostream>

#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"

namespace cadcam {

template <class T>
mwTMesh<T>::mwTMesh(std::vector<Point> points, std::vector<Point> normals, std::vector<Triangle> triangles, int units)
    : points_(std::move(points)), normals_(std::move(normals)), triangles_(std::move(triangles)), units_(units) {
    std::string why = Check();
    if (!why.empty()) throw misc::mwException(misc::mwErrorCodes::InvalidInput, ("Invalid mesh: " + why).c_str());
}

template <class T>
std::string mwTMesh<T>::Check() const {
    for (size_t i = 0; i < triangles_.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            auto p = triangles_[i].points[k];
            if (p < 0 || static_cast<size_t>(p) >= points_.size())
                return "triangle " + std::to_string(i) + " names point " + std::to_string(p) + " of " +
                       std::to_string(points_.size());
            auto n = triangles_[i].normals[k];
            if (!normals_.empty() && (n < 0 || static_cast<size_t>(n) >= normals_.size()))
                return "triangle " + std::to_string(i) + " names normal " + std::to_string(n) + " of " +
                       std::to_string(normals_.size());
        }
    }
    return {};
}

namespace {
// Gives every triangle of a mesh without a normal list its facet normal, so that
// its normal indices keep naming normals of its own when meshes are joined.
template <class T>
void FillFacetNormals(std::vector<mwTPoint3d<T>>& normals, std::vector<mwTriangle<T>>& triangles) {
    if (!normals.empty()) return;
    for (auto& t : triangles) {
        auto ni = static_cast<std::int32_t>(normals.size());
        normals.push_back(t.facetNormal);
        t.normals = {ni, ni, ni};
    }
}
}  // namespace

template <class T>
void mwTMesh<T>::Append(const mwTMesh& other) {
    if (other.units_ != units_)
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                "Cannot append a mesh of other units: convert it first");
    if (&other == this) {
        const mwTMesh copy(other);
        Append(copy);
        return;
    }
    const bool withNormals = !normals_.empty() || !other.normals_.empty();
    if (withNormals) FillFacetNormals(normals_, triangles_);
    std::vector<Point> otherNormals = other.normals_;
    std::vector<Triangle> otherTriangles = other.triangles_;
    if (withNormals) FillFacetNormals(otherNormals, otherTriangles);
    auto pointBase = static_cast<std::int32_t>(points_.size());
    auto normalBase = static_cast<std::int32_t>(normals_.size());
    points_.insert(points_.end(), other.points_.begin(), other.points_.end());
    normals_.insert(normals_.end(), otherNormals.begin(), otherNormals.end());
    triangles_.reserve(triangles_.size() + otherTriangles.size());
    for (Triangle t : otherTriangles) {
        for (int k = 0; k < 3; ++k) {
            t.points[k] += pointBase;
            if (withNormals) t.normals[k] += normalBase;
        }
        triangles_.push_back(t);
    }
}

template <class T>
void mwTMesh<T>::AddTriangle(const Point& a, const Point& b, const Point& c) {
    auto base = static_cast<std::int32_t>(points_.size());
    points_.push_back(a);
    points_.push_back(b);
    points_.push_back(c);
    Triangle t;
    t.points = {base, base + 1, base + 2};
    Point n = (b - a).Cross(c - a);
    T len = n.Length();
    t.facetNormal = len > T(0) ? n / len : Point(0, 0, 1);
    auto ni = static_cast<std::int32_t>(normals_.size());
    normals_.push_back(t.facetNormal);
    t.normals = {ni, ni, ni};
    triangles_.push_back(t);
}

template <class T>
bool mwTMesh<T>::GetBounds(Point& lo, Point& hi) const {
    if (points_.empty()) return false;
    lo = hi = points_.front();
    for (const auto& p : points_) {
        lo = Point(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()), std::min(lo.z(), p.z()));
        hi = Point(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()), std::max(hi.z(), p.z()));
    }
    return true;
}

namespace {
template <class T>
using Flat = std::conditional_t<std::is_same_v<T, float>, std::vector<float>, std::vector<double>>;
}

template <class T>
void mwTMesh<T>::Fields(kvmw::mwFieldVisitor& v) {
    Flat<T> pts, nrm, fn;
    std::vector<std::int32_t> idx;
    if (!v.Reading()) {
        for (const auto& p : points_) pts.insert(pts.end(), {p.x(), p.y(), p.z()});
        for (const auto& p : normals_) nrm.insert(nrm.end(), {p.x(), p.y(), p.z()});
        for (const auto& t : triangles_) {
            idx.insert(idx.end(), t.points.begin(), t.points.end());
            idx.insert(idx.end(), t.normals.begin(), t.normals.end());
            fn.insert(fn.end(), {t.facetNormal.x(), t.facetNormal.y(), t.facetNormal.z()});
        }
    }
    std::int32_t units = units_;
    kvmw::VisitField(v, "Units", units);
    kvmw::VisitField(v, "Points", pts);
    kvmw::VisitField(v, "Normals", nrm);
    kvmw::VisitField(v, "TriangleIndices", idx);
    kvmw::VisitField(v, "FacetNormals", fn);
    if (v.Reading()) {
        if (pts.size() % 3 || nrm.size() % 3 || idx.size() % 6 || fn.size() % 3 || fn.size() / 3 != idx.size() / 6)
            v.Fail("mesh lists do not fit together");
        units_ = units;
        points_.clear();
        normals_.clear();
        triangles_.clear();
        for (size_t i = 0; i < pts.size(); i += 3) points_.emplace_back(pts[i], pts[i + 1], pts[i + 2]);
        for (size_t i = 0; i < nrm.size(); i += 3) normals_.emplace_back(nrm[i], nrm[i + 1], nrm[i + 2]);
        for (size_t i = 0; i < idx.size() / 6; ++i) {
            Triangle t;
            for (int k = 0; k < 3; ++k) {
                t.points[k] = idx[6 * i + k];
                t.normals[k] = idx[6 * i + 3 + k];
            }
            t.facetNormal = Point(fn[3 * i], fn[3 * i + 1], fn[3 * i + 2]);
            triangles_.push_back(t);
        }
        std::string why = Check();
        if (!why.empty()) v.Fail("invalid mesh: " + why);
    }
}

template <class To, class From>
mwTMesh<To> mwMeshFactory::Convert(const mwTMesh<From>& m) {
    auto cv = [](const mwTPoint3d<From>& p) {
        return mwTPoint3d<To>(static_cast<To>(p.x()), static_cast<To>(p.y()), static_cast<To>(p.z()));
    };
    std::vector<mwTPoint3d<To>> pts, nrm;
    for (const auto& p : m.GetPoints()) pts.push_back(cv(p));
    for (const auto& p : m.GetNormals()) nrm.push_back(cv(p));
    std::vector<mwTriangle<To>> tris;
    for (const auto& t : m.GetTriangles()) tris.push_back({t.points, t.normals, cv(t.facetNormal)});
    return mwTMesh<To>(std::move(pts), std::move(nrm), std::move(tris), m.GetUnits());
}

template class mwTMesh<double>;
template class mwTMesh<float>;
template mwTMesh<double> mwMeshFactory::Convert<double, float>(const mwTMesh<float>&);
template mwTMesh<float> mwMeshFactory::Convert<float, double>(const mwTMesh<double>&);
template mwTMesh<double> mwMeshFactory::Convert<double, double>(const mwTMesh<double>&);
template mwTMesh<float> mwMeshFactory::Convert<float, float>(const mwTMesh<float>&);

namespace {
void StoreU32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutF32(char* p, float v) { StoreU32(p, std::bit_cast<std::uint32_t>(v)); }
}  // namespace

void WriteBinaryStl(const mwTMesh<float>& mesh, std::ostream& out) {
    char header[80] = {};
    const char text[] = "binary STL";
    std::memcpy(header, text, sizeof text - 1);
    out.write(header, sizeof header);
    char count[4];
    StoreU32(count, static_cast<std::uint32_t>(mesh.GetNumberOfTriangles()));
    out.write(count, 4);
    const auto& pts = mesh.GetPoints();
    char rec[50];
    for (const auto& t : mesh.GetTriangles()) {
        const auto& a = pts[t.points[0]];
        const auto& b = pts[t.points[1]];
        const auto& c = pts[t.points[2]];
        mwTPoint3d<double> da(b.x() - a.x(), b.y() - a.y(), b.z() - a.z());
        mwTPoint3d<double> db(c.x() - a.x(), c.y() - a.y(), c.z() - a.z());
        mwTPoint3d<double> n = da.Cross(db);
        double len = n.Length();
        if (len > 0) n = n / len;
        PutF32(rec, static_cast<float>(n.x()));
        PutF32(rec + 4, static_cast<float>(n.y()));
        PutF32(rec + 8, static_cast<float>(n.z()));
        int o = 12;
        for (const auto* p : {&a, &b, &c}) {
            PutF32(rec + o, p->x());
            PutF32(rec + o + 4, p->y());
            PutF32(rec + o + 8, p->z());
            o += 12;
        }
        rec[48] = rec[49] = 0;
        out.write(rec, sizeof rec);
    }
}

void WriteBinaryStl(const mwTMesh<float>& mesh, const std::string& path) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) WriteBinaryStl(mesh, f);
    if (f) f.flush();
    if (!f)
        throw misc::mwException(misc::mwErrorCodes::File,
                                ("Cannot write the STL file '" + path + "': check the folder and its rights").c_str());
}

}  // namespace cadcam

const cadcam::mwTMesh<double>& mwMeshArray::GetMesh(std::size_t i) const {
    if (i >= meshes_.size())
        throw misc::mwException(misc::mwErrorCodes::InvalidInput, L"mwMeshArray::GetMesh: index " + std::to_wstring(i) +
                                                                      L" is out of range (size " +
                                                                      std::to_wstring(meshes_.size()) + L")");
    return meshes_[i];
}
