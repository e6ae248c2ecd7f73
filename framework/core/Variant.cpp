/*
 * Implements the value type: a plain Variant sets its type tag and the one member that holds its
 * value, while a reference carries only the tag and a raw pointer to the caller's variable, which
 * must outlive it. Every conversion first reads through a reference with Value. All numeric
 * conversions go through ToReal into a double and are then range-checked into the target type.
 * Assign is the write side: it runs the matching To method straight into the referred variable,
 * and since each To method writes only on success, a failed conversion leaves that variable as it
 * was.
 */
#include "framework/core/Variant.h"

#include "framework/core/Format.h"

#include <cfloat>
#include <cmath>
#include <strings.h>

namespace fw {

namespace {

// Rounds to the nearest integer and stores it only when it lies within low and high. For example,
// 2.5 becomes 2, 3.5 becomes 4, and 32767.6 becomes 32768, which fails the Short range.
template <class T> bool RealToInteger(double v, T& out, double low, double high) {
    if (std::isnan(v))
        return false;
    // The automation rules round half to even, which is what nearbyint does in the default mode.
    double r = std::nearbyint(v);
    // The check is made on the double before the cast, because casting an out-of-range double to
    // an integer type is undefined; an infinity fails here too.
    if (r < low || r > high)
        return false;
    out = T(r);
    return true;
}

} // namespace

Variant::Variant(int16_t v) : m_type(Type::Short), m_int(v) {}
Variant::Variant(int32_t v) : m_type(Type::Long), m_int(v) {}
Variant::Variant(float v) : m_type(Type::Float), m_float(v) {}
Variant::Variant(double v) : m_type(Type::Double), m_double(v) {}
Variant::Variant(std::string v) : m_type(Type::Text), m_text(std::move(v)) {}
// A null pointer becomes empty text rather than being handed to std::string.
Variant::Variant(const char* v) : m_type(Type::Text), m_text(v ? v : "") {}
Variant::Variant(DispatchPtr v) : m_type(Type::Object), m_object(std::move(v)) {}
Variant::Variant(std::vector<Variant> v) : m_type(Type::Array), m_array(std::move(v)) {}

// Stored in m_int as -1 or 0, so the conversions and comparisons see the automation encoding.
Variant Variant::Bool(bool v) {
    Variant r;
    r.m_type = Type::Bool;
    r.m_int = v ? kVariantTrue : kVariantFalse;
    return r;
}

// Only the tag and pointer are set; the value members of a reference stay at their defaults, so
// its content is reached only through Value.
Variant Variant::MakeRef(Type type, void* target) {
    Variant r;
    r.m_type = type;
    r.m_byRef = true;
    r.m_ref = target;
    return r;
}

Variant Variant::Ref(int16_t& v) {
    return MakeRef(Type::Short, &v);
}
Variant Variant::Ref(int32_t& v) {
    return MakeRef(Type::Long, &v);
}
Variant Variant::Ref(float& v) {
    return MakeRef(Type::Float, &v);
}
Variant Variant::Ref(double& v) {
    return MakeRef(Type::Double, &v);
}
Variant Variant::Ref(std::string& v) {
    return MakeRef(Type::Text, &v);
}
Variant Variant::Ref(DispatchPtr& v) {
    return MakeRef(Type::Object, &v);
}
Variant Variant::Ref(std::vector<Variant>& v) {
    return MakeRef(Type::Array, &v);
}
Variant Variant::Ref(Variant& v) {
    return MakeRef(Type::Any, &v);
}
Variant Variant::RefBool(VariantBool& v) {
    return MakeRef(Type::Bool, &v);
}

// Returns a fresh non-reference copy of the referred variable, with the same type tag.
Variant Variant::Value() const {
    if (!m_byRef)
        return *this;
    switch (m_type) {
    case Type::Short:
        return Variant(*static_cast<int16_t*>(m_ref));
    case Type::Long:
        return Variant(*static_cast<int32_t*>(m_ref));
    case Type::Float:
        return Variant(*static_cast<float*>(m_ref));
    case Type::Double:
        return Variant(*static_cast<double*>(m_ref));
    case Type::Bool:
        // Any nonzero stored boolean, 1 as well as -1, reads as true and comes back as -1.
        return Bool(*static_cast<VariantBool*>(m_ref) != 0);
    case Type::Text:
        return Variant(*static_cast<std::string*>(m_ref));
    case Type::Object:
        return Variant(*static_cast<DispatchPtr*>(m_ref));
    case Type::Array:
        return Variant(*static_cast<std::vector<Variant>*>(m_ref));
    case Type::Any: {
        const Variant& target = *static_cast<Variant*>(m_ref);
        // A reference to a reference is read through once more, never further.
        return target.m_byRef && target.m_type != Type::Any ? target.Value() : target;
    }
    case Type::Empty:
        break;
    }
    return Variant();
}

bool Variant::ToReal(double& out) const {
    Variant v = Value();
    switch (v.m_type) {
    case Type::Empty:
        out = 0.0;
        return true;
    case Type::Short:
    case Type::Long:
    case Type::Bool:
        out = v.m_int;
        return true;
    case Type::Float:
        out = v.m_float;
        return true;
    case Type::Double:
        out = v.m_double;
        return true;
    case Type::Text: {
        bool whole = false;
        double d = fw::ToDouble(v.m_text, &whole);
        if (!whole)
            return false;
        out = d;
        return true;
    }
    default:
        return false;
    }
}

bool Variant::ToShort(int16_t& out) const {
    double d;
    return ToReal(d) && RealToInteger(d, out, INT16_MIN, INT16_MAX);
}

bool Variant::ToLong(int32_t& out) const {
    double d;
    return ToReal(d) && RealToInteger(d, out, INT32_MIN, INT32_MAX);
}

// Finite values beyond FLT_MAX fail (1e39, say), while infinities and NaN pass through as they
// are.
bool Variant::ToFloat(float& out) const {
    double d;
    if (!ToReal(d))
        return false;
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX)
        return false;
    out = float(d);
    return true;
}

bool Variant::ToDouble(double& out) const {
    return ToReal(out);
}

// "true" or "FALSE" in any letter case is matched first; other text falls to the numeric path, so
// "0" gives false, "2" gives true and "yes" fails.
bool Variant::ToBool(bool& out) const {
    Variant v = Value();
    if (v.m_type == Type::Text) {
        if (strcasecmp(v.m_text.c_str(), "True") == 0) {
            out = true;
            return true;
        }
        if (strcasecmp(v.m_text.c_str(), "False") == 0) {
            out = false;
            return true;
        }
    }
    double d;
    if (!v.ToReal(d))
        return false;
    out = d != 0.0;
    return true;
}

// Floats are printed with 7 significant digits and doubles with 15, so 0.1f gives "0.1" and 1.0/3
// gives "0.333333333333333"; any nonzero boolean prints "True".
bool Variant::ToText(std::string& out) const {
    Variant v = Value();
    switch (v.m_type) {
    case Type::Empty:
        out.clear();
        return true;
    case Type::Text:
        out = v.m_text;
        return true;
    case Type::Short:
    case Type::Long:
        out = Format("%d", v.m_int);
        return true;
    case Type::Float:
        out = Format("%.7g", double(v.m_float));
        return true;
    case Type::Double:
        out = Format("%.15g", v.m_double);
        return true;
    case Type::Bool:
        out = v.m_int ? "True" : "False";
        return true;
    default:
        return false;
    }
}

// Empty converts to no object and clears out.
bool Variant::ToObject(DispatchPtr& out) const {
    Variant v = Value();
    if (v.m_type == Type::Object) {
        out = v.m_object;
        return true;
    }
    if (v.m_type == Type::Empty) {
        out.reset();
        return true;
    }
    return false;
}

bool Variant::ToArray(std::vector<Variant>& out) const {
    Variant v = Value();
    if (v.m_type != Type::Array)
        return false;
    out = v.m_array;
    return true;
}

// Const, because it writes through m_ref and never changes the reference itself.
bool Variant::Assign(const Variant& value) const {
    if (!m_byRef)
        return false;
    switch (m_type) {
    case Type::Short:
        return value.ToShort(*static_cast<int16_t*>(m_ref));
    case Type::Long:
        return value.ToLong(*static_cast<int32_t*>(m_ref));
    case Type::Float:
        return value.ToFloat(*static_cast<float*>(m_ref));
    case Type::Double:
        return value.ToDouble(*static_cast<double*>(m_ref));
    case Type::Bool: {
        bool b;
        if (!value.ToBool(b))
            return false;
        *static_cast<VariantBool*>(m_ref) = b ? kVariantTrue : kVariantFalse;
        return true;
    }
    case Type::Text:
        return value.ToText(*static_cast<std::string*>(m_ref));
    case Type::Object:
        return value.ToObject(*static_cast<DispatchPtr*>(m_ref));
    case Type::Array:
        return value.ToArray(*static_cast<std::vector<Variant>*>(m_ref));
    // The value is read through first, so passing a reference stores the referred value and not
    // the reference.
    case Type::Any:
        *static_cast<Variant*>(m_ref) = value.Value();
        return true;
    case Type::Empty:
        break;
    }
    return false;
}

// Types must match exactly, so Short 1 and Long 1 are unequal. Objects compare by pointer identity
// and arrays element by element. A NaN is never equal to itself.
bool Variant::operator==(const Variant& other) const {
    Variant a = Value();
    Variant b = other.Value();
    if (a.m_type != b.m_type)
        return false;
    switch (a.m_type) {
    case Type::Empty:
        return true;
    case Type::Short:
    case Type::Long:
    case Type::Bool:
        return a.m_int == b.m_int;
    case Type::Float:
        return a.m_float == b.m_float;
    case Type::Double:
        return a.m_double == b.m_double;
    case Type::Text:
        return a.m_text == b.m_text;
    case Type::Object:
        return a.m_object == b.m_object;
    case Type::Array:
        return a.m_array == b.m_array;
    case Type::Any:
        break;
    }
    return false;
}

} // namespace fw
