// Filters: what they find, their text and its parser, and SQL that holds
// no value.

#include "PdmFixture.h"

#include "kavri/pdm/Filter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Testing::Pdm;

class PdmFilters : public ::testing::Test {
public:
    ServerConnection c = CreateStoreInMemory(CatalogueText());
    ReferenceInfoPtr info = c.ReferenceCatalog().Find(kTools);
    ReferencePtr tools = info->CreateReference();

    ParameterInfoPtr P(const Guid& guid) {
        if (guid == info->Description()->ClassParameterInfo()->Guid()) return info->Description()->ClassParameterInfo();
        for (const auto& g : info->Description()->GetAllGroups())
            if (auto p = g->Parameters().Find(guid)) return p;
        if (auto p = info->Description()->Parameters().Find(guid)) return p;
        return c.ReferenceCatalog().Find(kHolders)->Description()->Parameters().Find(guid);
    }

    std::vector<std::wstring> Names(const std::shared_ptr<const Filter>& filter) {
        auto loader = tools->CreateLoader(filter, nullptr);
        loader->Load();
        std::vector<std::wstring> names;
        for (const auto& object : *loader) names.push_back(Text(object, kName));
        return names;
    }

    // A term as the rule readers build them: groups of the path, parameter, value.
    void Term(TermGroup& group, LogicalOperator op, std::vector<Guid> path, const Guid& parameter, Value value) {
        auto& term = group.AddTerm(op);
        for (const auto& g : path) term.Path.AddGroup(Group(c, kTools, g), 0);
        term.Path.AddParameter(P(parameter), 0);
        term.Operator = ComparisonOperator::Equal;
        term.Value = std::move(value);
    }
};

const Guid kClassParameter = G(L"6c617373-0000-4000-8000-000000000001");

TEST_F(PdmFilters, TermsFindThroughLinksAndTablesWithAndBeforeOr) {
    const std::wstring none;
    struct Case {
        const char* what;
        std::function<void(PdmFilters&, TermGroup&)> build;
        std::vector<std::wstring> found;
    };
    const Case cases[] = {
        {"class", [](PdmFilters& t, TermGroup& g) { t.Term(g, LogicalOperator::And, {}, kClassParameter, kEndMill.ToString()); }, {L"End mill 10"}},
        {"tag", [](PdmFilters& t, TermGroup& g) { t.Term(g, LogicalOperator::And, {}, kToolType, std::wstring(L"ToolDrill")); }, {L"Drill 8.5"}},
        {"through a link", [](PdmFilters& t, TermGroup& g) { t.Term(g, LogicalOperator::And, {kHolderLink}, kHolderName, std::wstring(L"SK40 collet chuck")); },
         {L"Ball mill 6", L"Drill 8.5"}},
        {"through a table", [](PdmFilters& t, TermGroup& g) { t.Term(g, LogicalOperator::And, {kSteps}, kStepKind, std::wstring(L"neck")); }, {L"End mill 10"}},
        {"a whole number against a double", [](PdmFilters& t, TermGroup& g) { t.Term(g, LogicalOperator::And, {kSteps}, kStepDiameter, int32_t{6}); },
         {L"Ball mill 6"}},
        {"text against an integer", [](PdmFilters& t, TermGroup& g) { t.Term(g, LogicalOperator::And, {}, kFlutes, std::wstring(L"4")); }, {L"End mill 10"}},
        {"text that is no number", [](PdmFilters& t, TermGroup& g) { t.Term(g, LogicalOperator::And, {}, kDiameter, std::wstring(L"ten")); }, {}},
        {"and binds before or", [](PdmFilters& t, TermGroup& g) {
             t.Term(g, LogicalOperator::And, {}, kFlutes, int32_t{4});
             t.Term(g, LogicalOperator::Or, {}, kFlutes, int32_t{2});
             t.Term(g, LogicalOperator::And, {}, kCoated, false);
         }, {L"End mill 10", L"Ball mill 6"}},
        {"a group in parentheses", [](PdmFilters& t, TermGroup& g) {
             auto& inner = g.AddGroup(LogicalOperator::And);
             t.Term(inner, LogicalOperator::And, {}, kFlutes, int32_t{4});
             t.Term(inner, LogicalOperator::Or, {}, kFlutes, int32_t{2});
             t.Term(g, LogicalOperator::And, {kHolderLink}, kHolderName, std::wstring(L"SK40 collet chuck"));
         }, {L"Ball mill 6", L"Drill 8.5"}},
        {"an empty group admits all", [](PdmFilters&, TermGroup& g) { g.AddGroup(); },
         {L"Milling", L"Drilling", L"End mill 10", L"Ball mill 6", L"Drill 8.5"}},
        {"a value that breaks out of SQL", [](PdmFilters& t, TermGroup& g) { t.Term(g, LogicalOperator::And, {}, kName, std::wstring(L"'; DROP TABLE objects;--")); }, {}},
    };
    for (const Case& k : cases) {
        auto filter = std::make_shared<Filter>(info);
        k.build(*this, filter->Terms);
        EXPECT_EQ(Names(filter), k.found) << k.what;
        // The text is deterministic and reads back to a filter that finds the same.
        const std::wstring text = filter->ToString();
        std::shared_ptr<const Filter> parsed = Filter::Parse(info, text);
        EXPECT_EQ(parsed->ToString(), text) << k.what;
        EXPECT_EQ(Names(parsed), k.found) << k.what;
    }
    EXPECT_EQ(tools->Find(kEndMill10)->Id(), 5) << "the store still has its objects";

    // No statement text holds a value or an identifier: all are bound.
    for (const std::string& sql : c.PreparedStatements()) {
        for (const char* value : {"DROP", "collet", "neck", "ToolDrill", "ten", "0000-4000"}) EXPECT_EQ(sql.find(value), std::string::npos) << sql;
    }
}

TEST_F(PdmFilters, TextFormKeepsKindsAndQuotes) {
    Filter filter(info);
    Term(filter.Terms, LogicalOperator::And, {}, kDiameter, 10.0);
    Term(filter.Terms, LogicalOperator::Or, {}, kFlutes, int32_t{10});
    auto& inner = filter.Terms.AddGroup(LogicalOperator::And);
    Term(inner, LogicalOperator::And, {kSteps}, kStepKind, std::wstring(L"it's\nÿ \U0001F527"));
    Term(inner, LogicalOperator::And, {}, kCoated, true);
    const std::wstring text = filter.ToString();
    EXPECT_EQ(text,
              L"c0000000-0000-4000-8000-000000000011 = 10.0 or c0000000-0000-4000-8000-000000000012 = 10 and "
              L"(b0000000-0000-4000-8000-000000000013/c0000000-0000-4000-8000-000000000020 = 'it''s\nÿ \U0001F527' and "
              L"c0000000-0000-4000-8000-000000000013 = true)");
    auto parsed = Filter::Parse(info, text);
    const auto& items = parsed->Terms.Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(std::get<std::unique_ptr<ReferenceObjectTerm>>(items[0])->Value, Value(10.0));
    EXPECT_EQ(std::get<std::unique_ptr<ReferenceObjectTerm>>(items[1])->Value, Value(int32_t{10}));
    EXPECT_EQ(std::get<std::unique_ptr<ReferenceObjectTerm>>(items[1])->LogicalOperator, LogicalOperator::Or);
    EXPECT_EQ(Filter::Parse(info, L"")->ToString(), L"");
    EXPECT_EQ(Filter::Parse(info, L"  ()  ")->ToString(), L"()");

    Filter bad(info);
    Term(bad.Terms, LogicalOperator::And, {}, kDiameter, std::numeric_limits<double>::quiet_NaN());
    EXPECT_THROW(bad.ToString(), PdmException);
    Filter wrongPath(info);
    Term(wrongPath.Terms, LogicalOperator::And, {}, kStepKind, std::wstring(L"neck"));   // a row's parameter without its table
    EXPECT_THROW(wrongPath.ToString(), PdmException);
}

TEST_F(PdmFilters, TextThatIsNoFilterIsAnErrorNamingThePlace) {
    const std::wstring diameter = L"c0000000-0000-4000-8000-000000000011";
    const std::wstring deep = std::wstring(40, L'(') + diameter + L" = 1" + std::wstring(40, L')');
    for (const std::wstring& text : std::vector<std::wstring>{
             L"(", L"x = 1", diameter, diameter + L" =", diameter + L" = 1 and", diameter + L" = 1 or or " + diameter + L" = 2",
             diameter + L" = 'open", diameter + L" = inf", diameter + L" = nan", diameter + L" = 1,5", diameter + L" = 1 )",
             L"b0000000-0000-4000-8000-000000000013 = 1", L"c0000000-0000-4000-8000-000000000099 = 1",
             L"c0000000-0000-4000-8000-000000000001 = 'x'",   // a holder's parameter, not reached from tools
             L"b0000000-0000-4000-8000-000000000012/c0000000-0000-4000-8000-000000000020 = 'x'",   // a row parameter behind the link
             L"{" + diameter + L"} = 1", diameter + L" = 1 AND " + diameter + L" = 2", deep}) {
        try {
            Filter::Parse(info, text);
            ADD_FAILURE() << "parsed: " << std::string(text.begin(), text.end());
        } catch (const PdmException& e) {
            EXPECT_NE(std::string(e.what()).find("at character"), std::string::npos) << e.what();
        }
    }
    Filter other(c.ReferenceCatalog().Find(kHolders));
    EXPECT_THROW(tools->CreateLoader(std::shared_ptr<const Filter>(Filter::Parse(other.ReferenceInfo(), L"")), nullptr), PdmException);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
