#include "TypeTableCheck.h"

#include "kavri/host/Parameters.h"

namespace Kavri::Cam::MW::Testing {
namespace {
ValueKind ValueKindOf(ParamKind kind) {
    switch (kind) {
        case ParamKind::Bool: return ValueKind::Bool;
        case ParamKind::Int:
        case ParamKind::Enum: return ValueKind::Int;
        case ParamKind::Double: return ValueKind::Double;
        case ParamKind::String: return ValueKind::String;
        case ParamKind::ModelRef: return ValueKind::ModelRef;
        case ParamKind::Aggregate: return ValueKind::Aggregate;
        case ParamKind::Collection: return ValueKind::Collection;
    }
    return ValueKind::Int;
}

void ExpectParam(const ParameterDescriptor& d, const ExpectedParam& e, const CString& keyPrefix) {
    SCOPED_TRACE(CString(e.name).ToUtf8());
    EXPECT_EQ(d.GetSystemName(), e.name);
    EXPECT_EQ(d.GetUID().ToString(), e.id);
    CString key = e.key ? CString(e.key) : keyPrefix + e.name;
    EXPECT_EQ(d.GetName(), key);  // no catalogue is loaded: the display name is the key
    EXPECT_EQ(d.GetDescription(), e.hasHint ? key + L".Hint" : CString());

    const BaseValue* def = d.GetDefaultValue();
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(def->GetKind(), ValueKindOf(e.kind)) << ValueKindName(def->GetKind());
    const CalculatedValue* calculated = nullptr;
    switch (e.kind) {
        case ParamKind::Bool:
            EXPECT_EQ(def->AsBool()->GetValue(), e.number != 0.0);
            calculated = def->AsBool();
            break;
        case ParamKind::Int:
        case ParamKind::Enum:
            EXPECT_EQ(def->AsInt()->GetValue(), static_cast<int>(e.number));
            calculated = def->AsInt();
            break;
        case ParamKind::Double: {
            const DoubleValue* v = def->AsDouble();
            EXPECT_DOUBLE_EQ(v->GetValue(), e.number);
            if (e.unit) {
                ASSERT_NE(v->GetUnit(), nullptr) << "expected unit " << CString(e.unit).ToUtf8();
                EXPECT_EQ(v->GetUnit()->GetId(), e.unit);
            } else {
                EXPECT_EQ(v->GetUnit(), nullptr);
            }
            calculated = v;
            break;
        }
        case ParamKind::String:
            EXPECT_EQ(def->AsString()->GetValue(), e.text);
            calculated = def->AsString();
            break;
        case ParamKind::ModelRef:
            EXPECT_TRUE(def->AsModelRef()->IsEmpty());
            break;
        case ParamKind::Aggregate:
            ASSERT_NE(e.nestedType, nullptr);
            EXPECT_EQ(def->AsAggregate()->GetValue().GetType(), e.nestedType());
            break;
        case ParamKind::Collection:
            EXPECT_EQ(def->AsCollection()->GetCount(), 0);
            if (e.nestedType) {
                ASSERT_NE(d.GetCollectionItemPrototype(), nullptr);
                ASSERT_NE(d.GetCollectionItemPrototype()->AsAggregate(), nullptr);
                EXPECT_EQ(d.GetCollectionItemPrototype()->AsAggregate()->GetValue().GetType(), e.nestedType());
            }
            break;
    }
    if (calculated) {
        EXPECT_EQ(calculated->IsFromSource(), e.fromSource);
    }

    if (e.kind == ParamKind::Enum) {
        ASSERT_NE(d.GetEnumValues(), nullptr);
        EXPECT_EQ(d.GetEnumMode(), ParameterEnumMode::Restricted);
        if (e.enumName) {
            EXPECT_EQ(d.GetEnumValues()->GetName(), e.enumName);
        }
        if (!e.enumValues.empty()) {
            ASSERT_EQ(d.GetEnumValues()->GetCount(), static_cast<int>(e.enumValues.size()));
            for (size_t i = 0; i < e.enumValues.size(); ++i) {
                const auto& entry = d.GetEnumValues()->GetAt(static_cast<int>(i));
                EXPECT_EQ(entry.GetIntValue(), e.enumValues[i].first);
                EXPECT_EQ(entry.GetName(), e.enumValues[i].second);
            }
        }
    } else {
        EXPECT_EQ(d.GetEnumValues(), nullptr);
    }

    if (e.modelTypes.empty()) {
        EXPECT_EQ(d.GetModelRefDescriptor(), nullptr);
    } else {
        ASSERT_NE(d.GetModelRefDescriptor(), nullptr);
        EXPECT_EQ(d.GetModelRefDescriptor()->GetModelTypes(), e.modelTypes);
    }
}
}  // namespace

void ExpectTypeMatches(const std::shared_ptr<const ParametersType>& type, const ExpectedType& expected) {
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetUID().ToString(), expected.typeId);
    EXPECT_EQ(type->GetVersion(), expected.version);
    EXPECT_EQ(type->GetName(), expected.typeNameKey);
    ASSERT_EQ(type->GetCount(), static_cast<int>(expected.params.size()));
    for (size_t i = 0; i < expected.params.size(); ++i)
        ExpectParam(*type->GetDescriptors()[i], expected.params[i], CString(expected.keyPrefix));
}

}  // namespace Kavri::Cam::MW::Testing
