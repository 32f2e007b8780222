#include "kavri/kernel/mwIGESTranslator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"
#include "kavri/win/Utf16.h"

namespace {

std::string IgesNumber(double v) {
    if (!std::isfinite(v)) v = 0.0;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    std::string s = buf;
    if (s.find_first_of(".E") == std::string::npos) s += ".";
    return s;
}

std::string Hollerith(const std::string& s) { return std::to_string(s.size()) + "H" + s; }

std::string Field8(const std::string& s) {
    std::string r = s.size() > 8 ? s.substr(s.size() - 8) : s;
    return std::string(8 - r.size(), ' ') + r;
}
std::string Int8(long v) { return Field8(std::to_string(v)); }

// Splits parameter tokens into records of at most width characters, breaking only
// after a delimiter.
std::vector<std::string> Pack(const std::vector<std::string>& tokens, size_t width) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < tokens.size(); ++i) {
        std::string t = tokens[i] + (i + 1 < tokens.size() ? "," : ";");
        while (t.size() > width) {  // a single over-long token (long Hollerith strings)
            if (!cur.empty()) { lines.push_back(cur); cur.clear(); }
            lines.push_back(t.substr(0, width));
            t = t.substr(width);
        }
        if (cur.size() + t.size() > width) {
            lines.push_back(cur);
            cur.clear();
        }
        cur += t;
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

std::string Record(const std::string& data, char section, long seq) {
    std::string d = data.substr(0, 72);
    d += std::string(72 - d.size(), ' ');
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%7ld", section, seq);
    return d + buf;
}

struct Entity {
    int type;
    std::vector<std::string> params;
};

Entity CurveEntity(const mwCurve& c) {
    Entity e{126, {"126"}};
    const auto& pts = c.GetControlPoints();
    const auto& U = c.GetKnotVector();
    int k = static_cast<int>(pts.size()) - 1, m = c.GetDegree();
    bool poly = true;
    for (const auto& p : pts) poly = poly && p.w == 1.0;
    // Planar when every control point lies in the plane of the first three non-collinear ones.
    cadcam::mwTPoint3d<double> normal(0, 0, 0);
    bool planar = false;
    if (pts.size() >= 3) {
        cadcam::mwTPoint3d<double> a(pts[0].x, pts[0].y, pts[0].z);
        for (size_t i = 1; i + 1 < pts.size() && normal.Length() < 1e-12; ++i)
            for (size_t j = i + 1; j < pts.size() && normal.Length() < 1e-12; ++j)
                normal = (cadcam::mwTPoint3d<double>(pts[i].x, pts[i].y, pts[i].z) - a)
                             .Cross(cadcam::mwTPoint3d<double>(pts[j].x, pts[j].y, pts[j].z) - a);
        if (normal.Length() > 1e-12) {
            normal = normal.Normalized();
            planar = true;
            for (const auto& p : pts)
                if (std::abs((cadcam::mwTPoint3d<double>(p.x, p.y, p.z) - a).Dot(normal)) > 1e-9) planar = false;
        }
    }
    bool closed = !pts.empty() && (c.GetStartPoint() - c.GetEndPoint()).Length() < 1e-9;
    auto& P = e.params;
    P.insert(P.end(), {std::to_string(k), std::to_string(m), planar ? "1" : "0", closed ? "1" : "0", poly ? "1" : "0", "0"});
    for (double u : U) P.push_back(IgesNumber(u));
    for (const auto& p : pts) P.push_back(IgesNumber(p.w));
    for (const auto& p : pts) P.insert(P.end(), {IgesNumber(p.x), IgesNumber(p.y), IgesNumber(p.z)});
    P.push_back(IgesNumber(c.GetStartParameter()));
    P.push_back(IgesNumber(c.GetEndParameter()));
    if (!planar) normal = {0, 0, 0};
    P.insert(P.end(), {IgesNumber(normal.x()), IgesNumber(normal.y()), IgesNumber(normal.z())});
    return e;
}

Entity SurfaceEntity(const mwSurface& s) {
    Entity e{128, {"128"}};
    const auto& m = s.GetControlPoints();
    const auto& U = s.GetKnots().GetUKnots();
    const auto& V = s.GetKnots().GetVKnots();
    bool poly = true;
    for (const auto& p : m.GetPoints()) poly = poly && p.w == 1.0;
    auto& P = e.params;
    P.insert(P.end(), {std::to_string(static_cast<long>(m.GetRows()) - 1), std::to_string(static_cast<long>(m.GetColumns()) - 1),
                       std::to_string(s.GetUDegree()), std::to_string(s.GetVDegree()), "0", "0", poly ? "1" : "0", "0", "0"});
    for (double u : U) P.push_back(IgesNumber(u));
    for (double v : V) P.push_back(IgesNumber(v));
    // The first index (u) runs fastest.
    for (size_t j = 0; j < m.GetColumns(); ++j)
        for (size_t i = 0; i < m.GetRows(); ++i) P.push_back(IgesNumber(m(i, j).w));
    for (size_t j = 0; j < m.GetColumns(); ++j)
        for (size_t i = 0; i < m.GetRows(); ++i) P.insert(P.end(), {IgesNumber(m(i, j).x), IgesNumber(m(i, j).y), IgesNumber(m(i, j).z)});
    P.push_back(IgesNumber(U[s.GetUDegree()]));
    P.push_back(IgesNumber(U[m.GetRows()]));
    P.push_back(IgesNumber(V[s.GetVDegree()]));
    P.push_back(IgesNumber(V[m.GetColumns()]));
    return e;
}

}  // namespace

std::string mwIGESTranslator::IGESText(const mwSurfArray& surfaces, const mwCurvArray& curves,
                                       const std::vector<cadcam::mwTPoint3d<double>>& points, int units,
                                       double resolution, const std::string& fileName) {
    std::vector<Entity> entities;
    for (const auto& s : surfaces.GetSurfaces())
        if (s.GetControlPoints().GetRows() > 0) entities.push_back(SurfaceEntity(s));
    for (const auto& c : curves.GetCurves())
        if (!c.IsEmpty()) entities.push_back(CurveEntity(c));
    for (const auto& p : points) entities.push_back({116, {"116", IgesNumber(p.x()), IgesNumber(p.y()), IgesNumber(p.z()), "0"}});

    std::vector<std::string> out;
    out.push_back(Record("KavriCAM MW kernel stand-in IGES output", 'S', 1));
    long sCount = 1;

    char date[32];
    std::time_t now = std::time(nullptr);
    std::tm tmv{};
    gmtime_r(&now, &tmv);
    std::strftime(date, sizeof date, "%Y%m%d.%H%M%S", &tmv);
    double maxCoord = 0;
    for (const auto& c : curves.GetCurves())
        for (const auto& p : c.GetControlPoints()) maxCoord = std::max({maxCoord, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
    for (const auto& s : surfaces.GetSurfaces())
        for (const auto& p : s.GetControlPoints().GetPoints())
            maxCoord = std::max({maxCoord, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
    for (const auto& p : points) maxCoord = std::max({maxCoord, std::abs(p.x()), std::abs(p.y()), std::abs(p.z())});
    bool mm = units == 1;
    std::vector<std::string> global = {Hollerith(","), Hollerith(";"), Hollerith("KavriCAM"), Hollerith(fileName),
                                       Hollerith("KavriCAM MW"), Hollerith("1.0"), "32", "38", "6", "308", "15",
                                       Hollerith("KavriCAM"), "1.", mm ? "2" : "1", Hollerith(mm ? "MM" : "IN"), "1",
                                       "1.", Hollerith(date), IgesNumber(resolution > 0 ? resolution : 0.001),
                                       IgesNumber(maxCoord > 0 ? maxCoord : 1.0), Hollerith(""), Hollerith(""), "11", "0",
                                       Hollerith(date)};
    // The global section's empty Hollerith strings are written as empty fields.
    for (auto& g : global)
        if (g == "0H") g.clear();
    long gCount = 0;
    for (const auto& l : Pack(global, 72)) out.push_back(Record(l, 'G', ++gCount));

    std::vector<std::string> dir, par;
    long pSeq = 0;
    for (size_t i = 0; i < entities.size(); ++i) {
        long de = static_cast<long>(2 * i + 1);
        auto lines = Pack(entities[i].params, 64);
        long first = pSeq + 1;
        for (const auto& l : lines) {
            std::string d = l + std::string(64 - l.size(), ' ') + " " + std::string(7 - std::min<size_t>(7, std::to_string(de).size()), ' ') + std::to_string(de);
            par.push_back(Record(d, 'P', ++pSeq));
        }
        dir.push_back(Record(Int8(entities[i].type) + Int8(first) + Int8(0) + Int8(0) + Int8(0) + Int8(0) + Int8(0) +
                                 Int8(0) + Field8("00000000"),
                             'D', de));
        dir.push_back(Record(Int8(entities[i].type) + Int8(0) + Int8(0) + Int8(static_cast<long>(lines.size())) + Int8(0) +
                                 Field8("") + Field8("") + Field8("") + Int8(0),
                             'D', de + 1));
    }
    out.insert(out.end(), dir.begin(), dir.end());
    out.insert(out.end(), par.begin(), par.end());
    char term[96];
    std::snprintf(term, sizeof term, "S%7ldG%7ldD%7ldP%7ld", sCount, gCount, static_cast<long>(dir.size()), pSeq);
    out.push_back(Record(term, 'T', 1));
    std::string text;
    for (const auto& l : out) text += l + "\n";
    return text;
}

void mwIGESTranslator::IGESWrite(const std::string& fileName, const mwSurfArray& surfaces, const mwCurvArray& curves,
                                 const std::vector<cadcam::mwTPoint3d<double>>& points, int units, double resolution) {
    std::string base = fileName;
    if (auto slash = base.find_last_of("/\\"); slash != std::string::npos) base = base.substr(slash + 1);
    std::string text = IGESText(surfaces, curves, points, units, resolution, base);
    std::ofstream f(fileName, std::ios::binary | std::ios::trunc);
    if (f) f.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!f)
        throw misc::mwException(misc::mwErrorCodes::File, ("IGESWrite: cannot write the file '" + fileName + "'").c_str());
}

void mwIGESTranslator::IGESWrite(const misc::mwstring& fileName, const mwSurfArray& surfaces, const mwCurvArray& curves,
                                 const std::vector<cadcam::mwTPoint3d<double>>& points, int units, double resolution) {
    IGESWrite(Kavri::Win::ToUtf8(fileName), surfaces, curves, points, units, resolution);
}
