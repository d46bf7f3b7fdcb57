/*
 * Converts loosely typed values and passes calls by member name to objects made by registered
 * servers. A class name is looked up in one process-wide table, the factory found there yields a
 * handle, and calls, reads and writes on that handle all go through one dispatcher. Arguments and
 * results travel as OleVariant; a conversion that isn't told a member name throws OleTypeMismatch,
 * and the dispatcher adds the name. A server has to be registered before an object of its class is
 * created.
 */
#include "office/uAutomation.h"

#include "config/uErrors.h"

#include <QHash>
#include <QLocale>

#include <cmath>

// The elements sit behind a shared pointer, so copying the variant shares one array instead of
// duplicating it.
OleVariant::OleVariant(std::vector<OleVariant> array)
    : m_value(std::make_shared<std::vector<OleVariant>>(std::move(array)))
{
}

OleVariant::OleVariant(const OleStruct &value) : m_value(std::make_shared<OleStruct>(value)) {}

QString OleVariant::typeName(Type type)
{
    switch (type) {
    case Type::Empty: return QStringLiteral("Empty");
    case Type::Bool: return QStringLiteral("Boolean");
    case Type::Int32: return QStringLiteral("Integer");
    case Type::Int64: return QStringLiteral("Int64");
    case Type::Double: return QStringLiteral("Double");
    case Type::Text: return QStringLiteral("String");
    case Type::Object: return QStringLiteral("Object");
    case Type::Array: return QStringLiteral("Array");
    case Type::Struct: return QStringLiteral("Struct");
    }
    return {};
}

QString OleTypeMismatch::message(const QString &where) const
{
    return QStringLiteral("Type mismatch%1: %2 expected, %3 given")
        .arg(where.isEmpty() ? QString() : QStringLiteral(" in ") + where, wanted, given);
}

// Without `what` the exception stays an OleTypeMismatch, so that OleObject::invoke can still name
// the member; with it the message is already complete.
void OleVariant::mismatch(const char *wanted, const QString &what) const
{
    OleTypeMismatch mismatch(QString::fromLatin1(wanted), typeName(type()));
    if (what.isEmpty())
        throw mismatch;
    throw DolmiraError(mismatch.message(what));
}

bool OleVariant::toBool(const QString &what) const
{
    switch (type()) {
    case Type::Bool: return std::get<bool>(m_value);
    case Type::Int32:
    case Type::Int64:
    case Type::Double: return toDouble(what) != 0;
    default: mismatch("Boolean", what);
    }
}

double OleVariant::toDouble(const QString &what) const
{
    switch (type()) {
    case Type::Bool: return std::get<bool>(m_value) ? -1 : 0; // automation's True is -1
    case Type::Int32: return std::get<qint32>(m_value);
    case Type::Int64: return double(std::get<qint64>(m_value));
    case Type::Double: return std::get<double>(m_value);
    case Type::Text: {
        bool ok = false;
        // The C locale makes the result independent of the user's settings: "1.5" reads the same
        // everywhere.
        const double value = QLocale::c().toDouble(std::get<QString>(m_value).trimmed(), &ok);
        if (ok)
            return value;
        break;
    }
    default: break;
    }
    mismatch("Number", what);
}

qint64 OleVariant::toInt64(const QString &what) const
{
    if (type() == Type::Int32)
        return std::get<qint32>(m_value);
    if (type() == Type::Int64)
        return std::get<qint64>(m_value);
    const double value = toDouble(what);
    // The bound lies just under 2^63 (about 9.22e18), so llround can't overflow; NaN and
    // infinities are refused as well.
    if (!std::isfinite(value) || std::fabs(value) > 9.2e18)
        mismatch("Integer", what);
    return qint64(std::llround(value));
}

int OleVariant::toInt(const QString &what) const
{
    if (type() == Type::Int32)
        return std::get<qint32>(m_value);
    const qint64 value = toInt64(what);
    // A value such as 3e9 passes toInt64 but doesn't fit 32 bits, so it is refused rather than
    // truncated.
    if (value < INT32_MIN || value > INT32_MAX)
        mismatch("Integer", what);
    return int(value);
}

QString OleVariant::toString(const QString &what) const
{
    switch (type()) {
    case Type::Text: return std::get<QString>(m_value);
    case Type::Empty: return {};
    case Type::Bool: return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Int32: return QString::number(std::get<qint32>(m_value));
    case Type::Int64: return QString::number(std::get<qint64>(m_value));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 becomes "0.3".
    case Type::Double: return QString::number(std::get<double>(m_value), 'g', 15);
    default: mismatch("String", what);
    }
}

OleObject OleVariant::toObject(const QString &what) const &
{
    if (type() != Type::Object)
        mismatch("Object", what);
    return OleObject(std::get<AutoHandle>(m_value));
}

// For a temporary variant the handle is moved out, which saves counting the reference up and down.
OleObject OleVariant::toObject(const QString &what) &&
{
    if (type() != Type::Object)
        mismatch("Object", what);
    return OleObject(std::move(std::get<AutoHandle>(m_value)));
}

// The reference points into storage shared with copies of this variant and is valid only while one
// of them still holds it.
const std::vector<OleVariant> &OleVariant::toArray(const QString &what) const
{
    if (type() != Type::Array)
        mismatch("Array", what);
    return *std::get<std::shared_ptr<std::vector<OleVariant>>>(m_value);
}

const OleStruct &OleVariant::toStruct(const QString &what) const
{
    if (type() != Type::Struct)
        mismatch("Struct", what);
    return *std::get<std::shared_ptr<OleStruct>>(m_value);
}

// The first match wins when names repeat. The pointer leads into `fields`, so changing that vector
// can invalidate it.
const OleVariant *OleStruct::field(const QString &name) const
{
    for (const auto &[key, value] : fields)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    return nullptr;
}

OleVariant OleObject::invoke(const QString &name, AutoObject::Kind kind, const OleArgs &args,
                             const OleNamedArgs &named) const
{
    if (isNull())
        throw DolmiraError(QStringLiteral("Variant does not reference an automation object (%1)").arg(name));
    try {
        return get()->invoke(name, kind, args, named);
    } catch (const DolmiraError &) {
        // Rethrown as it is, ahead of the general handler, so that a finished message isn't
        // rebuilt.
        throw;
    } catch (const OleTypeMismatch &e) {
        // OleTypeMismatch is itself a std::exception, so it has to be caught before the general
        // handler, which would lose the wanted and given types.
        throw DolmiraError(e.message(name));
    } catch (const std::exception &e) {
        throw DolmiraError(QString::fromUtf8(e.what()));
    }
}

OleVariant OleObject::call(const QString &name, const OleArgs &args, const OleNamedArgs &named) const
{
    return invoke(name, AutoObject::Kind::Method, args, named);
}

OleVariant OleObject::get(const QString &name, const OleArgs &args) const
{
    return invoke(name, AutoObject::Kind::Get, args, {});
}

void OleObject::set(const QString &name, OleVariant value) const
{
    OleArgs args;
    args.push_back(std::move(value));
    invoke(name, AutoObject::Kind::Put, args, {});
}

OleObject OleObject::object(const QString &name) const
{
    // The name serves twice: as the member to read and as the place named in the error if the
    // result isn't an object.
    return get(name).toObject(name);
}

namespace {

QHash<QString, OleServerFactory> &servers()
{
    // Built on first call, so a registration made during static initialisation elsewhere finds a
    // ready table.
    static QHash<QString, OleServerFactory> table;
    return table;
}

} // namespace

void RegisterOleServer(const QString &progId, OleServerFactory factory)
{
    // Keys are stored in lower case, which makes lookups case-free; registering a name again
    // replaces its factory.
    servers().insert(progId.toLower(), std::move(factory));
}

void UnregisterOleServer(const QString &progId) { servers().remove(progId.toLower()); }

bool OleClassRegistered(const QString &progId) { return servers().contains(progId.toLower()); }

OleObject CreateOleObject(const QString &progId)
{
    const auto failure = [&progId](const QString &reason) {
        return DolmiraError(reason + QStringLiteral(", ProgID: \"") + progId + u'"');
    };
    const auto found = servers().constFind(progId.toLower());
    if (found == servers().constEnd())
        throw failure(QStringLiteral("Invalid class string"));
    OleObject object;
    try {
        object = (*found)();
    } catch (const DolmiraError &e) {
        // The factory's own reason is kept and the class name appended, so the caller sees both.
        throw failure(e.message());
    }
    if (object.isNull())
        throw failure(QStringLiteral("The server returned no object"));
    return object;
}

// A named argument wins over a positional one, and is returned even if its value is empty. An
// empty positional value counts as omitted and gives null, as does an index out of range; a
// negative index therefore means by name only.
const OleVariant *FindArgument(const OleArgs &args, const OleNamedArgs &named, int index, QLatin1String name)
{
    for (const auto &[key, value] : named)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    return index >= 0 && index < args.size() && !args[index].isEmpty() ? &args[index] : nullptr;
}
