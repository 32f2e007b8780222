// Section clean-up of the thread-milling runs.

#include "engine/strategies/holemaking/ThreadMillingTask.h"

#include <algorithm>
#include <cmath>

namespace Kavri::Cam::MW::HoleMaking::ThreadMillingRecords {
namespace {

using namespace Convert;
using Records = StageDataList;

constexpr double kSame = 1e-8;
constexpr double kAlongAxis = 1.1920928955078125e-07;  // single-precision epsilon

std::uint8_t TypeOf(const Records& r, std::size_t i) { return r[i] ? r[i]->GetType() : 0; }
bool IsMove(const Records& r, std::size_t i) { return r[i] && r[i]->AsMoveToPoint(); }
const PointData& PointOf(const Records& r, std::size_t i) { return r[i]->AsMoveToPoint()->Point; }
int KindOf(const Records& r, std::size_t i) {
    return static_cast<int>(static_cast<const StageBeginData&>(*r[i]).Kind);
}
bool IsLineArcHelix(const Records& r, std::size_t i) {
    const auto t = TypeOf(r, i);
    return t == kLine || t == kArc || t == kHelix;
}

// The section end that closes the section begun at b (size when none).
std::size_t EndOf(const Records& r, std::size_t b) {
    for (std::size_t i = b + 1; i < r.size(); ++i)
        if (TypeOf(r, i) == kStageEnd) return i;
    return r.size();
}

// Replaces records [from, to) by `with` (records taken over).
void Splice(Records& r, std::size_t from, std::size_t to, Records with) {
    r.erase(r.begin() + static_cast<std::ptrdiff_t>(from), r.begin() + static_cast<std::ptrdiff_t>(to));
    r.insert(r.begin() + static_cast<std::ptrdiff_t>(from), std::make_move_iterator(with.begin()),
             std::make_move_iterator(with.end()));
}

// Whether, from position i on, a feed-rate record comes before any move.
bool FeedBeforeMove(const Records& r, std::size_t i) {
    for (; i < r.size(); ++i) {
        if (TypeOf(r, i) == kFeedrate) return true;
        if (IsMove(r, i)) return false;
    }
    return false;
}

// The approach after a cut: when every line runs along the tool axis, only
// its last move (and feed) remains. Returns the index after the section.
std::size_t CollapseApproach(Records& r, std::size_t b, std::size_t e) {
    if (e >= r.size() || e < b + 2) return e + 1;
    std::optional<PointData> p;
    for (std::size_t i = b; i-- > 0;)
        if (IsMove(r, i)) {
            p = PointOf(r, i);
            break;
        }
    const std::size_t last = e - 1;
    std::optional<std::size_t> feed;
    bool passed = false;
    for (std::size_t i = b + 1; i < last; ++i) {
        if (TypeOf(r, i) == kFeedrate) feed = i;
        if (TypeOf(r, i) != kLine) continue;
        const PointData& q = PointOf(r, i);
        if (!p) {
            p = q;
            continue;
        }
        const double dx = q.x - p->x, dy = q.y - p->y, dz = q.z - p->z;
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (length >= kAlongAxis && (std::abs(dx) >= length * kAlongAxis || std::abs(dy) >= length * kAlongAxis))
            return e + 1;
        passed = true;
        p = q;
    }
    if (!passed) return e + 1;
    Records keep;
    if (feed) keep.push_back(std::move(r[*feed]));
    Splice(r, b + 1, last, std::move(keep));
    return EndOf(r, b) + 1;
}

// An arc about the hole from the last position before the section to the
// first position after it, at the height of the first.
std::unique_ptr<ArcData> MakeSectionArc(const Records& r, std::size_t b, std::size_t e,
                                        const KVM::SSE::Vector3d& c) {
    std::optional<PointData> s, end;
    for (std::size_t i = b; i-- > 0;)
        if (IsMove(r, i)) {
            s = PointOf(r, i);
            break;
        }
    for (std::size_t i = e; i < r.size(); ++i)
        if (IsMove(r, i)) {
            end = PointOf(r, i);
            break;
        }
    if (!s || !end || (std::abs(s->x - end->x) < kSame && std::abs(s->y - end->y) < kSame)) return nullptr;
    auto arc = std::make_unique<ArcData>();
    arc->Point = {end->x, end->y, s->z};
    const double sx = s->x - c.x, sy = s->y - c.y, ex = end->x - c.x, ey = end->y - c.y;
    const double radius = std::hypot(ex, ey);
    arc->Radius = radius;
    const double ls = std::hypot(sx, sy), le = std::hypot(ex, ey);
    const double cosine = ls > 0 && le > 0 ? std::clamp((sx * ex + sy * ey) / (ls * le), -1.0, 1.0) : 1.0;
    arc->Sweep = std::abs(std::acos(cosine));
    const double turn = sx * ey - sy * ex;
    const double axis = turn < -kSame ? -1.0 : 1.0;
    arc->Normal = {0, 0, axis};
    const double half = std::hypot(end->x - s->x, end->y - s->y) / 2;
    const double t = (radius * radius > half * half ? std::sqrt(radius * radius - half * half) : 0.0) * axis;
    arc->Center = {(s->x + end->x) / 2 - (end->y - s->y) * t / (2 * half),
                   (s->y + end->y) / 2 + (end->x - s->x) * t / (2 * half), s->z};
    return arc;
}

// A retract, link or other section between passes. Returns the index after it.
std::size_t RemoveBetween(Records& r, std::size_t b, std::size_t e) {
    std::optional<PointData> last, next;
    for (std::size_t i = e; i-- > b + 1;)
        if (IsMove(r, i)) {
            last = PointOf(r, i);
            break;
        }
    for (std::size_t i = e + 1; i < r.size(); ++i)
        if (IsMove(r, i)) {
            next = PointOf(r, i);
            break;
        }
    const bool whole = last && next && std::abs(last->x - next->x) < kSame && std::abs(last->y - next->y) < kSame;
    const std::size_t from = whole ? b : b + 1;
    const std::size_t to = whole ? e + 1 : (e >= 1 ? e - 1 : e);  // exclusive
    if (to <= from) return e + 1;
    std::optional<std::size_t> feed;
    for (std::size_t i = from; i < to; ++i)
        if (TypeOf(r, i) == kFeedrate) feed = i;
    std::unique_ptr<IStageData> kept;
    if (feed && !FeedBeforeMove(r, to)) kept = std::move(r[*feed]);
    Splice(r, from, to, {});
    if (kept) {
        // After a section begin that now follows, so that the feed belongs to it.
        std::size_t at = from;
        if (at < r.size() && TypeOf(r, at) == kStageBegin) ++at;
        r.insert(r.begin() + static_cast<std::ptrdiff_t>(at), std::move(kept));
    }
    return whole ? from : EndOf(r, b) + 1;
}

std::size_t ArcSection(Records& r, std::size_t b, std::size_t e, std::unique_ptr<ArcData> arc) {
    const std::size_t last = e - 1;
    std::optional<std::size_t> feed;
    for (std::size_t i = b + 1; i < e; ++i)
        if (TypeOf(r, i) == kFeedrate) feed = i;
    Records keep;
    if (feed && !FeedBeforeMove(r, last + 1)) keep.push_back(std::move(r[*feed]));
    keep.push_back(std::move(arc));
    Splice(r, b + 1, e, std::move(keep));
    return EndOf(r, b) + 1;
}

}  // namespace

bool HasPosition(const StageDataList& records) {
    return std::any_of(records.begin(), records.end(), [](const auto& r) { return r && r->AsMoveToPoint(); });
}

void SimplifyRunSections(StageDataList& r, const KVM::SSE::Vector3d& centre, bool makeArcs) {
    // The records of the last retracts after the last cut stay as they are.
    std::size_t tail = 0;
    for (std::size_t i = r.size(); i-- > 0;) {
        if (TypeOf(r, i) != kStageBegin) continue;
        const int kind = KindOf(r, i);
        if (kind == 5) break;
        if (kind == 1) tail = r.size() - i;
    }
    std::optional<int> previous;
    bool cut = false;
    std::size_t i = 0;
    while (i < r.size()) {
        if (TypeOf(r, i) != kStageBegin) {
            ++i;
            continue;
        }
        const int kind = KindOf(r, i);
        const bool marked = kind == 4 || (kind == 1 && previous == 3 && r.size() - i > tail) || (kind == 0 && cut);
        previous = kind;
        cut = cut || kind == 5;
        const std::size_t e = EndOf(r, i);
        if (!marked || e >= r.size()) {
            ++i;
            continue;
        }
        if (kind == 0) {
            i = CollapseApproach(r, i, e);
        } else if (kind == 1 && makeArcs) {
            if (auto arc = MakeSectionArc(r, i, e, centre)) i = ArcSection(r, i, e, std::move(arc));
            else i = RemoveBetween(r, i, e);
        } else {
            i = RemoveBetween(r, i, e);
        }
    }
}

void TrimEntrySectionFromHome(StageDataList& r, double h) {
    for (std::size_t b = 0; b < r.size(); ++b) {
        if (TypeOf(r, b) != kStageBegin || KindOf(r, b) != 0) continue;
        const std::size_t e = EndOf(r, b);
        for (std::size_t i = b + 1; i < e; ++i) {
            if (!IsMove(r, i)) continue;
            r[i]->AsMoveToPoint()->Point.z = h;
            if (e > i + 1 && e - 1 > i + 1) Splice(r, i + 1, e - 1, {});
            return;
        }
        return;
    }
}

namespace {

// The approach's move at `last` goes down beside where the tool stands (the
// hole's axis) to a lead's start off the axis: it goes down first and then
// out, so that the tool does not cut its way down through the hole's wall.
void DescendBeforeMovingOut(StageDataList& r, std::size_t last) {
    if (last >= r.size() || TypeOf(r, last) != kLine) return;
    std::size_t before = last;
    while (before-- > 0 && !IsMove(r, before)) {}
    if (before >= last) return;
    const PointData from = PointOf(r, before), to = PointOf(r, last);
    if (to.z > from.z - 1e-9 || std::hypot(to.x - from.x, to.y - from.y) <= 1e-9) return;
    auto down = std::make_unique<LineData>();
    down->Point = {from.x, from.y, to.z};
    r.insert(r.begin() + static_cast<std::ptrdiff_t>(last), std::move(down));
}

}  // namespace

void TrimEntrySection(StageDataList& r, double h) {
    std::optional<std::size_t> begin;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const auto type = TypeOf(r, i);
        if (type == kStartMove) r[i]->AsMoveToPoint()->Point.z = h;
        if (type == kStageBegin) begin = KindOf(r, i) == 0 ? std::optional<std::size_t>(i) : std::nullopt;
        if (type != kStageEnd) continue;
        if (!begin) return;
        const std::size_t e = i, last = e - 1;
        std::optional<std::size_t> f, g;
        for (std::size_t k = *begin + 1; k < e; ++k) {
            if (!f && IsLineArcHelix(r, k)) f = k;
            if (f && TypeOf(r, k) == kFeedrate) g = k;
        }
        if (!f || *f >= last) return;
        if (!g) {
            Splice(r, *f, last, {});
            DescendBeforeMovingOut(r, *f);
            return;
        }
        std::unique_ptr<IStageData> feed = std::move(r[*g]);
        const auto& rate = static_cast<const FeedrateData&>(*feed);
        if (!rate.Rapid && PointOf(r, last).z < h - kSame) {
            // The move kept goes down below the entry height, where the
            // approach ran at its feed: it keeps that feed, and the rapid
            // setting before it, now governing no move, goes.
            Records keep;
            keep.push_back(std::move(feed));
            Splice(r, *f, last, std::move(keep));
            std::size_t k = *begin + 1;
            while (k < *f) {
                if (TypeOf(r, k) == kFeedrate) {
                    r.erase(r.begin() + static_cast<std::ptrdiff_t>(k));
                    --*f;
                } else {
                    ++k;
                }
            }
            DescendBeforeMovingOut(r, *f + 1);
            return;
        }
        // The approach stays above the entry height: its feed goes to the section after it.
        Splice(r, *f, last, {});
        const std::size_t end = *f + 1;  // the section end now
        const std::size_t at = std::min(r.size(), end + 2);
        r.insert(r.begin() + static_cast<std::ptrdiff_t>(at), std::move(feed));
        DescendBeforeMovingOut(r, *f);
        return;
    }
}

void TrimExitSection(StageDataList& r, double h, bool keepLast) {
    for (std::size_t e = r.size(); e-- > 0;) {
        if (TypeOf(r, e) != kStageEnd) continue;
        std::size_t b = e;
        while (b-- > 0 && TypeOf(r, b) != kStageBegin) {}
        if (b >= r.size() || TypeOf(r, b) != kStageBegin) return;
        if (KindOf(r, b) != 1) {
            e = b;
            continue;
        }
        for (std::size_t i = b + 1; i < e; ++i) {
            if (!IsMove(r, i)) continue;
            r[i]->AsMoveToPoint()->Point.z = h;
            const std::size_t to = keepLast ? e - 1 : e;
            if (to > i + 1) Splice(r, i + 1, to, {});
            return;
        }
        return;
    }
}

}  // namespace Kavri::Cam::MW::HoleMaking::ThreadMillingRecords
