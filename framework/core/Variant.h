#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class DispatchObject;
using DispatchPtr = std::shared_ptr<DispatchObject>;

// The boolean of automation values: true is -1, false is 0.
using VariantBool = int16_t;
constexpr VariantBool kVariantTrue = -1;
constexpr VariantBool kVariantFalse = 0;

// One value passed to or returned from a component member: empty, a 16- or 32-bit integer, a float, a
// double, a boolean, an 8-bit text, an object (or none), an array of values, or a reference to a
// variable of the caller of any of these kinds, through which the member writes its results back.
class Variant {
public:
    enum class Type { Empty, Short, Long, Float, Double, Bool, Text, Object, Array, Any };

    Variant() = default;
    Variant(int16_t v);
    Variant(int32_t v);
    Variant(float v);
    Variant(double v);
    Variant(std::string v);
    Variant(const char* v);
    Variant(DispatchPtr v);
    Variant(std::vector<Variant> v);
    static Variant Bool(bool v);

    // References to the caller's variables. Any refers to a whole Variant of the caller, which the
    // member may give a value of any type.
    static Variant Ref(int16_t& v);
    static Variant Ref(int32_t& v);
    static Variant Ref(float& v);
    static Variant Ref(double& v);
    static Variant Ref(std::string& v);
    static Variant Ref(DispatchPtr& v);
    static Variant Ref(std::vector<Variant>& v);
    static Variant Ref(Variant& v);
    static Variant RefBool(VariantBool& v);

    // The type of the value; for a reference, the type of the variable it refers to.
    Type GetType() const { return m_type; }
    bool IsByRef() const { return m_byRef; }
    bool IsEmpty() const { return Value().m_type == Type::Empty; }

    // The value itself: a reference is read through.
    Variant Value() const;

    // The value converted to the asked type (a reference read through), as the automation rules
    // convert: numbers into each other (rounding half to even into integers, within range), booleans
    // as 0 and -1, texts holding a number into numbers, empty into 0, false, "" or no object.
    // False, with out unchanged, when the value cannot be converted.
    bool ToShort(int16_t& out) const;
    bool ToLong(int32_t& out) const;
    bool ToFloat(float& out) const;
    bool ToDouble(double& out) const;
    bool ToBool(bool& out) const;
    bool ToText(std::string& out) const;
    bool ToObject(DispatchPtr& out) const;
    bool ToArray(std::vector<Variant>& out) const;

    // Writes a result into the caller's variable that this reference refers to, converted to that
    // variable's type; false when this is no reference or the value does not convert.
    bool Assign(const Variant& value) const;

    // Same type and value; references compare by what they refer to.
    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    static Variant MakeRef(Type type, void* target);
    bool ToReal(double& out) const;

    Type m_type = Type::Empty;
    bool m_byRef = false;
    int32_t m_int = 0; // Short, Long and Bool
    float m_float = 0.0f;
    double m_double = 0.0;
    std::string m_text;
    DispatchPtr m_object;
    std::vector<Variant> m_array;
    void* m_ref = nullptr;
};

} // namespace fw
