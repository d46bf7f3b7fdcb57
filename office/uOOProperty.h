#pragma once

#include "office/uAutomation.h"

#include <QString>

#include <tuple>
#include <type_traits>

// Properties of the Writer layer, declared as tables: each property is a member that names
// its UNO property once, and is read and written through one generic path chosen by its
// type. A family's whole property list is the list of such members in its class.
//
//     TOOProperty<TOpenColor> Color{&FObj, "CharColor"};
//     font.Color = 0x0000FF;             // writes CharColor
//     TOpenColor c = font.Color;         // reads it; font.Color() reads too
//
// Values convert as the layer's conventions say: texts, integers, doubles and Booleans pass
// unchanged; enumerations as their ordinal; colours (0x00BBGGRR here, 0x00RRGGBB in the
// suite) with red and blue exchanged and the top byte cleared; a structure is read field by
// field, the property read afresh for each field, and written as a whole new structure made
// through the service manager.

// 0x00BBGGRR.
using TOpenColor = quint32;

// A structure's UNO type name and its fields in order, as (UNO field name, member) pairs.
template <typename S>
struct TOOStructInfo;

template <typename S, typename M>
struct TOOField {
    const char *name;
    M S::*member;
};

namespace oo {

// The suite's service manager, obtained anew for each operation that needs it.
OleObject ServiceManager();
// An empty structure of that UNO type, made through the service manager.
OleObject NewStruct(const OleObject &manager, const QString &typeName);
// The layer's colour from the suite's, and back: red and blue exchanged, the top byte cleared.
constexpr quint32 SwapColor(quint32 color) { return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF); }

template <typename T>
struct Value;

template <>
struct Value<QString> {
    static QString from(const OleVariant &v, const QString &what) { return v.toString(what); }
    static OleVariant to(const QString &v, const OleObject &) { return v; }
};
template <>
struct Value<qint32> {
    static qint32 from(const OleVariant &v, const QString &what) { return v.isEmpty() ? 0 : v.toInt(what); }
    static OleVariant to(qint32 v, const OleObject &) { return int(v); }
};
template <>
struct Value<bool> {
    static bool from(const OleVariant &v, const QString &what) { return !v.isEmpty() && v.toBool(what); }
    static OleVariant to(bool v, const OleObject &) { return v; }
};
template <>
struct Value<double> {
    static double from(const OleVariant &v, const QString &what) { return v.isEmpty() ? 0 : v.toDouble(what); }
    static OleVariant to(double v, const OleObject &) { return v; }
};
template <>
struct Value<TOpenColor> {
    static TOpenColor from(const OleVariant &v, const QString &what)
    {
        return v.isEmpty() ? 0 : SwapColor(quint32(v.toInt64(what)));
    }
    static OleVariant to(TOpenColor v, const OleObject &) { return int(SwapColor(v)); }
};

template <typename E>
    requires std::is_enum_v<E>
struct Value<E> {
    static E from(const OleVariant &v, const QString &what) { return E(v.isEmpty() ? 0 : v.toInt(what)); }
    static OleVariant to(E v, const OleObject &) { return int(v); }
};

// Structures: written whole through the service manager (`manager` is obtained once per
// write), read field by field through `read`, which reads the property afresh each time.
template <typename S>
    requires requires { TOOStructInfo<S>::typeName; }
struct Value<S> {
    template <typename Read>
    static S fromFields(Read read)
    {
        S value{};
        std::apply([&](auto... field) { ((value.*field.member = fieldValue<decltype(value.*field.member)>(read, field.name)), ...); },
                   TOOStructInfo<S>::fields());
        return value;
    }
    static OleObject make(const S &value, const OleObject &manager)
    {
        const OleObject structure = NewStruct(manager, QString::fromLatin1(TOOStructInfo<S>::typeName));
        std::apply([&](auto... field) { (setField(structure, field.name, value.*field.member, manager), ...); },
                   TOOStructInfo<S>::fields());
        return structure;
    }
    static OleVariant to(const S &value, const OleObject &manager) { return make(value, manager); }
    static S from(const OleVariant &v, const QString &)
    {
        const OleObject structure = v.toObject();
        return fromFields([&](const QString &field) { return structure.get(field); });
    }

private:
    template <typename M, typename Read>
    static std::remove_cvref_t<M> fieldValue(Read &read, const char *name)
    {
        const QString field = QString::fromLatin1(name);
        return Value<std::remove_cvref_t<M>>::from(read(field), field);
    }
    template <typename M>
    static void setField(const OleObject &structure, const char *name, const M &value, const OleObject &manager)
    {
        structure.set(QString::fromLatin1(name), Value<M>::to(value, manager));
    }
};

template <typename T>
constexpr bool IsStruct = requires { TOOStructInfo<T>::typeName; };

// Reads a property of `object` as T.
template <typename T>
T Read(const OleObject &object, const QString &name)
{
    if constexpr (IsStruct<T>)
        return Value<T>::fromFields([&](const QString &field) { return object.get(name).toObject(name).get(field); });
    else
        return Value<T>::from(object.get(name), name);
}

// Writes a property of `object` from T.
template <typename T>
void Write(const OleObject &object, const QString &name, const T &value)
{
    if constexpr (IsStruct<T>)
        object.set(name, Value<T>::to(value, ServiceManager()));
    else
        object.set(name, Value<T>::to(value, OleObject()));
}

} // namespace oo

// A read-only property: the named UNO property of the object `source` points at.
template <typename T>
class TOOReadOnlyProperty {
public:
    TOOReadOnlyProperty(const OleObject *source, const char *unoName) : m_source(source), m_name(unoName) {}
    TOOReadOnlyProperty(const TOOReadOnlyProperty &) = delete;
    TOOReadOnlyProperty &operator=(const TOOReadOnlyProperty &) = delete;

    T operator()() const { return oo::Read<T>(*m_source, QString::fromLatin1(m_name)); }
    operator T() const { return (*this)(); }
    const char *unoName() const { return m_name; }

protected:
    const OleObject *m_source;
    const char *m_name;
};

// A read-write property.
template <typename T>
class TOOProperty : public TOOReadOnlyProperty<T> {
public:
    using TOOReadOnlyProperty<T>::TOOReadOnlyProperty;
    TOOProperty &operator=(const T &value)
    {
        oo::Write<T>(*this->m_source, QString::fromLatin1(this->m_name), value);
        return *this;
    }
};
