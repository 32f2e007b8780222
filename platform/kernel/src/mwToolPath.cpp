#include "kavri/kernel/mwToolPath.h"

#include "kavri/kernel/mwException.h"

namespace cadcam {

void mwCNCMove::SetCutterRadiusCompensationMarker(int marker) {
    auto report = std::make_shared<mwMoveReport>();
    report->SetCutterRadiusCompensationReport(mwCutterRadiusCompensationReport(marker));
    extra_ = std::make_shared<mwCNCMoveExtraData>(std::move(report));
}

const mwCNCMove& mwTPSectionFit::GetFirstMove() const {
    if (moves_.empty() || !moves_.front()) misc::detail::ThrowNullPointerException("first move of a fit");
    return *moves_.front();
}

mwHelixFitInfoGetter::mwHelixFitInfoGetter(const mwTPSectionHelixFit& fit) {
    if (fit.GetMoves().empty())
        throw misc::mwException(0, L"Invalid helix fit parameters, empty list of points is not allowed");
    const mwHelix* h = fit.GetHelix();
    if (!h) misc::detail::ThrowNullPointerException("helix of a helix fit");
    const auto& last = fit.GetMoves().back();
    if (!last) misc::detail::ThrowNullPointerException("move of a helix fit");
    end_ = last->GetPosition();
    orientation_ = h->GetAxis();
    mwTPoint3d<double> axis = h->GetAxis().Normalized();
    // The centre on the axis in the plane of the end point.
    center_ = h->GetCenter() + axis * (end_ - h->GetCenter()).Dot(axis);
}

std::vector<mwCNCMovePtr> mwTPSection::GetAllMoves() const {
    std::vector<mwCNCMovePtr> out;
    for (const auto& f : fits_) {
        if (!f) misc::detail::ThrowNullPointerException("fit of a section");
        for (const auto& m : f->GetMoves()) {
            if (!m) misc::detail::ThrowNullPointerException("move of a fit");
            out.push_back(m);
        }
    }
    return out;
}

void mwToolPath::AcceptVisitor(mwTPSVisitor& v) const {
    for (const auto& s : GetAllSections()) s->AcceptVisitor(v);
}

std::vector<mwTPSectionPtr> mwToolPath::GetAllSections() const {
    std::vector<mwTPSectionPtr> out;
    for (const auto& slice : slices_) {
        if (!slice) misc::detail::ThrowNullPointerException("slice of a tool path");
        for (const auto& contour : slice->GetContours()) {
            if (!contour) misc::detail::ThrowNullPointerException("contour of a slice");
            for (const auto& section : contour->GetSections()) {
                if (!section) misc::detail::ThrowNullPointerException("section of a contour");
                out.push_back(section);
            }
        }
    }
    return out;
}

std::vector<mwCNCMovePtr> mwToolPath::GetAllMoves() const {
    std::vector<mwCNCMovePtr> out;
    for (const auto& s : GetAllSections()) {
        auto m = s->GetAllMoves();
        out.insert(out.end(), m.begin(), m.end());
    }
    return out;
}

const mwCNCMove* mwToolPath::GetFirstMove() const {
    for (const auto& slice : slices_) {
        if (!slice) continue;
        for (const auto& contour : slice->GetContours()) {
            if (!contour) continue;
            for (const auto& section : contour->GetSections()) {
                if (!section) continue;
                for (const auto& fit : section->GetFits()) {
                    if (!fit) continue;
                    for (const auto& m : fit->GetMoves())
                        if (m) return m.get();
                }
            }
        }
    }
    return nullptr;
}

std::size_t mwToolPath::GetMoveCount() const { return GetAllMoves().size(); }

}  // namespace cadcam
