#pragma once

#include <QString>
#include <QVarLengthArray>

#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

// Late-bound automation: office suites are driven by member name at run time. One value type
// and one object handle; servers behind the handle are registered by automation class name
// ("Word.Application", "com.sun.star.ServiceManager"). Every error a server reports reaches
// the caller as DolmiraError with the server's message.

class OleVariant;
class OleObject;
struct OleStruct;

// Positional arguments; a few are kept without a heap allocation.
using OleArgs = QVarLengthArray<OleVariant, 4>;
using OleNamedArgs = std::vector<std::pair<QString, OleVariant>>;

// What a server implements for each of its objects.
class AutoObject {
public:
    enum class Kind { Method, Get, Put };
    AutoObject() = default;
    AutoObject(const AutoObject &) = delete;
    AutoObject &operator=(const AutoObject &) = delete;
    virtual ~AutoObject() = default;
    // Member names are matched without regard to letter case. For Put, the value is the
    // last positional argument.
    virtual OleVariant invoke(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &named) = 0;

private:
    friend class AutoHandle;
    // The handles to this object. Automation objects belong to the thread that drives them,
    // as apartment-threaded objects do, so the count is a plain integer: filling a large
    // table makes hundreds of thousands of handles, each counted up and down several times.
    int m_handles = 0;
};

// A counted reference to a server's object, which ends with its last reference. References
// are used on one thread.
class AutoHandle {
public:
    AutoHandle() = default;
    AutoHandle(const AutoHandle &other) : m_object(other.m_object) { retain(); }
    AutoHandle(AutoHandle &&other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    AutoHandle &operator=(AutoHandle other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~AutoHandle() { release(); }

    bool isNull() const { return !m_object; }
    AutoObject *get() const { return m_object; }

protected:
    explicit AutoHandle(AutoObject *object) : m_object(object) { retain(); }

private:
    void retain() const
    {
        if (m_object)
            ++m_object->m_handles;
    }
    void release() const
    {
        if (m_object && --m_object->m_handles == 0)
            delete m_object;
    }

    AutoObject *m_object = nullptr;
};

class OleVariant {
public:
    enum class Type { Empty, Bool, Int32, Int64, Double, Text, Object, Array, Struct };

    OleVariant() = default;
    OleVariant(bool value) : m_value(value) {}
    OleVariant(int value) : m_value(qint32(value)) {}
    OleVariant(qint64 value) : m_value(value) {}
    OleVariant(double value) : m_value(value) {}
    OleVariant(const QString &value) : m_value(value) {}
    OleVariant(QString &&value) : m_value(std::move(value)) {}
    OleVariant(const char *utf8) : m_value(QString::fromUtf8(utf8)) {}
    OleVariant(const AutoHandle &object) : m_value(object) {} // an OleObject
    OleVariant(AutoHandle &&object) : m_value(std::move(object)) {}
    OleVariant(std::vector<OleVariant> array);
    OleVariant(const OleStruct &value);

    Type type() const { return Type(m_value.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isObject() const { return type() == Type::Object; }
    // Conversions as automation does them: numbers and Booleans into one another, numbers
    // from text that holds one. Anything else throws OleTypeMismatch, or DolmiraError naming
    // `what` when it is given.
    bool toBool(const QString &what = {}) const;
    int toInt(const QString &what = {}) const;
    qint64 toInt64(const QString &what = {}) const;
    double toDouble(const QString &what = {}) const;
    QString toString(const QString &what = {}) const;
    OleObject toObject(const QString &what = {}) const &;
    OleObject toObject(const QString &what = {}) &&;
    const std::vector<OleVariant> &toArray(const QString &what = {}) const;
    const OleStruct &toStruct(const QString &what = {}) const;
    // "Empty", "Boolean", "Integer", ... for messages.
    static QString typeName(Type type);

private:
    [[noreturn]] void mismatch(const char *wanted, const QString &what) const;

    std::variant<std::monostate, bool, qint32, qint64, double, QString, AutoHandle,
                 std::shared_ptr<std::vector<OleVariant>>, std::shared_ptr<OleStruct>>
        m_value;
};

// A value of the wrong type for what it was given to. Servers add which member it was.
class OleTypeMismatch : public std::exception {
public:
    OleTypeMismatch(QString wanted, QString given) : wanted(std::move(wanted)), given(std::move(given)) {}
    const char *what() const noexcept override { return "Type mismatch"; }
    // "Type mismatch in <where>: <wanted> expected, <given> given"
    QString message(const QString &where) const;
    QString wanted, given;
};

// A handle to a server's object. Copies refer to the same object.
class OleObject : public AutoHandle {
public:
    OleObject() = default;
    explicit OleObject(AutoHandle handle) : AutoHandle(std::move(handle)) {}
    // A further handle to a live object: a server's object handing out itself, as the owner
    // that the objects it makes keep alive.
    static OleObject of(AutoObject *object) { return OleObject(object); }
    // A handle to a new object of the server's class T.
    template <typename T, typename... A>
    static OleObject make(A &&...args)
    {
        return OleObject(new T(std::forward<A>(args)...));
    }

    OleVariant call(const QString &name, const OleArgs &args = {}, const OleNamedArgs &named = {}) const;
    using AutoHandle::get; // the object itself
    OleVariant get(const QString &name, const OleArgs &args = {}) const;
    void set(const QString &name, OleVariant value) const;
    // get(name) as an object.
    OleObject object(const QString &name) const;

private:
    explicit OleObject(AutoObject *object) : AutoHandle(object) {}
    OleVariant invoke(const QString &name, AutoObject::Kind kind, const OleArgs &args, const OleNamedArgs &named) const;
};

// A structure value: a type name and named fields, in order.
struct OleStruct {
    QString typeName;
    std::vector<std::pair<QString, OleVariant>> fields;
    const OleVariant *field(const QString &name) const;
};

// Servers by automation class name. A factory throws DolmiraError when it cannot serve.
using OleServerFactory = std::function<OleObject()>;
void RegisterOleServer(const QString &progId, OleServerFactory factory);
void UnregisterOleServer(const QString &progId);
// Whether the class name resolves to a server, without creating anything.
bool OleClassRegistered(const QString &progId);
// A new instance of the class; on failure DolmiraError with the reason, ", ProgID: " and the
// class name in double quotes.
OleObject CreateOleObject(const QString &progId);

// Helpers for servers: the named argument `name` (case-free), or the positional one at
// `index`, or nothing.
const OleVariant *FindArgument(const OleArgs &args, const OleNamedArgs &named, int index, QLatin1String name);
