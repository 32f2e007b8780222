#include "calc/TurningLeads.h"

#include <cmath>
#include <numbers>

namespace kvmw::calc::turning {

namespace {

constexpr int kLineLead = 13;

std::optional<LineLead> LeadOf(const mwLeadParams& p) {
    if (p.GetType() != kLineLead) return std::nullopt;
    const double length = p.GetLength(), angle = p.GetAngle();
    if (!(length > 1e-9) || !std::isfinite(length) || !std::isfinite(angle)) return std::nullopt;
    return LineLead{length, angle};
}

std::optional<LineLead> LeadOf(const mwLeadController& c, const mwLeadParams& fallback) {
    return LeadOf(c.GetUseDefaultFlg() ? fallback : c.GetLeadParams());
}

}  // namespace

TurningLeadMoves LeadMovesOf(const mwTurningLinksParams& links) {
    TurningLeadMoves m;
    const mwLeadInOutController& leads = links.GetLeads();
    if (leads.GetLeadInController().GetUseFlg())
        m.in = LeadOf(leads.GetLeadInController(), links.GetLeadInDefaultParams());
    if (leads.GetLeadOutController().GetUseFlg())
        m.out = LeadOf(leads.GetLeadOutController(), links.GetLeadOutDefaultParams());
    m.firstIn = links.GetFirstEntryUseLeads()
                    ? m.in
                    : LeadOf(links.GetFirstEntryLeadInController(), links.GetLeadInDefaultParams());
    m.lastOut = links.GetLastExitUseLeads()
                    ? m.out
                    : LeadOf(links.GetLastExitLeadOutController(), links.GetLeadOutDefaultParams());
    return m;
}

std::optional<poly::P2> LeadEnd(const LineLead& lead, poly::P2 at, poly::P2 along, bool entering, poly::P2 clear,
                                double side, double outward) {
    const double size = poly::Norm(along);
    if (size < 1e-12) return std::nullopt;
    const poly::P2 d = along * (1.0 / size);
    // The normal on the clear side; a cut across the axis (its normals along
    // Z) turns its leads towards +Z.
    poly::P2 n = poly::Left(d);
    const double towards = poly::Dot(n, clear - at), radial = n.x * side * outward;
    if (std::abs(towards) > 1e-6) {
        if (towards < 0) n = n * -1.0;
    } else if (radial < -1e-9 || (std::abs(radial) <= 1e-9 && n.y < 0)) {
        n = n * -1.0;
    }
    const double a = lead.angle * std::numbers::pi / 180.0;
    const poly::P2 way = (entering ? d * -std::cos(a) : d * std::cos(a)) + n * std::sin(a);
    double length = lead.length;
    // Stop at the spindle axis.
    const double x0 = side * at.x, dx = side * way.x;
    if (x0 + dx * length < 0.0) length = dx < 0 ? std::max(0.0, x0 / -dx) : length;
    if (length < 1e-6) return std::nullopt;
    return at + way * length;
}

}  // namespace kvmw::calc::turning
