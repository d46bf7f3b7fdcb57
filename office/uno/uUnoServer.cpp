/*
 * Makes LibreOffice usable as a late-bound automation server: a script names a member, and the
 * request is carried to the UNO object through the suite's Invocation service. Registration hands
 * over a factory that connects to an office, gathers the needed services in a shared Office and
 * returns the service manager wrapped in a UnoObject. Results pass through fromAny, which wraps
 * objects and structures in further UnoObjects on the same Office; arguments pass through toAny,
 * which unwraps them again. UNO exceptions met on the way are rethrown as DolmiraError with the
 * suite's message.
 */
#include "uUnoServer.h"

#include "../uAutomation.h"

#include "../../config/uErrors.h"

#include <com/sun/star/beans/XExactName.hpp>
#include <com/sun/star/beans/XMaterialHolder.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XSingleServiceFactory.hpp>
#include <com/sun/star/reflection/InvocationTargetException.hpp>
#include <com/sun/star/reflection/XIdlArray.hpp>
#include <com/sun/star/reflection/XIdlReflection.hpp>
#include <com/sun/star/reflection/theCoreReflection.hpp>
#include <com/sun/star/script/CannotConvertException.hpp>
#include <com/sun/star/script/XInvocation2.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <QByteArray>
#include <QFileInfo>

#include <memory>

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace UnoServer {

namespace {

// Both string types hold UTF-16, so the units are copied as they are; the explicit length keeps
// embedded nulls.
OUString toOU(const QString &text) { return OUString(reinterpret_cast<const sal_Unicode *>(text.utf16()), sal_Int32(text.size())); }

QString toQ(const OUString &text) { return QString(reinterpret_cast<const QChar *>(text.getStr()), text.getLength()); }

QString messageOf(const css::uno::Exception &e) { return toQ(e.Message); }

// The suite's own words when Invocation wrapped its exception.
QString messageOf(const css::reflection::InvocationTargetException &e)
{
    // Extraction into the base Exception also accepts a derived one, so the inner message is found
    // whatever its exact type. When the wrapper holds no exception, its own message is used.
    css::uno::Exception inner;
    return (e.TargetException >>= inner) ? toQ(inner.Message) : toQ(e.Message);
}

// The connection to one office: its context, service manager and the services the bridge uses.
struct Office {
    // Each UnoObject shares ownership of this record, so the references below stay valid until the
    // last wrapper is gone.
    Reference<css::uno::XComponentContext> context;
    Reference<css::lang::XMultiComponentFactory> manager;
    Reference<css::lang::XSingleServiceFactory> invocation;
    Reference<css::reflection::XIdlReflection> reflection;
};
using OfficeRef = std::shared_ptr<Office>;

// Declared ahead because UnoObject::invoke needs both conversions, while their bodies need the
// complete UnoObject.
OleVariant fromAny(const OfficeRef &office, const Any &value);
Any toAny(const OleVariant &value);

// One UNO value (an object or a structure) seen through Invocation.
class UnoObject : public AutoObject {
public:
    UnoObject(OfficeRef office, Any value) : m_office(std::move(office)), m_value(std::move(value))
    {
        // Invocation takes the value to adapt as its single creation argument. UNO_QUERY_THROW
        // turns a missing adapter into an exception here, since invoke uses m_invocation without a
        // check.
        Sequence<Any> arguments(1);
        arguments.getArray()[0] = m_value;
        m_invocation.set(m_office->invocation->createInstanceWithArguments(arguments), UNO_QUERY_THROW);
        // Optional, hence the query that does not throw: without it invoke uses names exactly as
        // typed.
        m_exact.set(m_invocation, UNO_QUERY);
    }

    // The value to pass back to the suite: a structure with the fields set through us.
    Any value() const
    {
        // Invocation keeps its own copy of a structure, so a field set through setValue changes
        // that copy and leaves m_value as it was. The material holder gives the changed copy back;
        // for an object the original value serves.
        Reference<css::beans::XMaterialHolder> holder(m_invocation, UNO_QUERY);
        return m_value.getValueTypeClass() == css::uno::TypeClass_STRUCT && holder.is() ? holder->getMaterial() : m_value;
    }

    // The kind matters just for Put. Whether another request is a property read or a method call
    // is decided by asking the object.
    OleVariant invoke(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &named) override
    {
        try {
            if (!named.empty())
                throw DolmiraError(QStringLiteral("%1: UNO members take no named arguments").arg(name));
            if (OleVariant special; serviceManagerMember(name, args, special))
                return special;
            // Automation names ignore case while UNO names do not: "getbyname" becomes "getByName"
            // here. An empty answer means that no member matches.
            const OUString exact = m_exact.is() ? m_exact->getExactName(toOU(name)) : toOU(name);
            if (exact.isEmpty())
                throw DolmiraError(QStringLiteral("Unknown name \"%1\": the UNO object has no such member.").arg(name));
            if (kind == Kind::Put) {
                // The new value is the last argument, so a Put must arrive with at least one.
                m_invocation->setValue(exact, toAny(args.back()));
                return {};
            }
            // A name that is both property and method is read when there are no arguments and
            // called when there are. A property with no method of that name is read even if
            // arguments were given.
            if (m_invocation->hasProperty(exact) && (args.isEmpty() || !m_invocation->hasMethod(exact)))
                return fromAny(m_office, m_invocation->getValue(exact));
            Sequence<Any> in(sal_Int32(args.size()));
            for (qsizetype i = 0; i < args.size(); ++i)
                in.getArray()[i] = toAny(args[i]);
            Sequence<sal_Int16> outIndices;
            Sequence<Any> out;
            return fromAny(m_office, m_invocation->invoke(exact, in, outIndices, out));
        } catch (const css::reflection::InvocationTargetException &e) {
            // InvocationTargetException derives from Exception, so its handler has to stand first;
            // otherwise the wrapper's message would replace the suite's own.
            throw DolmiraError(messageOf(e));
        } catch (const css::uno::Exception &e) {
            throw DolmiraError(messageOf(e));
        }
    }

private:
    // What the automation bridge adds on the service manager.
    bool serviceManagerMember(const QString &name, const OleArgs &args, OleVariant &result)
    {
        // Applies just to the wrapper of the service manager itself, and with exactly one
        // argument. False sends the name on to the ordinary lookup in invoke.
        if (m_value != Any(m_office->manager) || args.size() != 1)
            return false;
        // These names bypass getExactName, hence the comparison without case.
        if (name.compare(QLatin1String("CreateInstance"), Qt::CaseInsensitive) == 0) {
            const Reference<css::uno::XInterface> instance =
                m_office->manager->createInstanceWithContext(toOU(args[0].toString()), m_office->context);
            if (!instance.is())
                throw DolmiraError(QStringLiteral("The service \"%1\" cannot be created").arg(args[0].toString()));
            result = OleObject(std::make_shared<UnoObject>(m_office, Any(instance)));
            return true;
        }
        if (name.compare(QLatin1String("Bridge_GetStruct"), Qt::CaseInsensitive) == 0) {
            const Reference<css::reflection::XIdlClass> type = m_office->reflection->forName(toOU(args[0].toString()));
            if (!type.is())
                throw DolmiraError(QStringLiteral("Unknown type \"%1\"").arg(args[0].toString()));
            // createObject fills this with a default structure of the type. The script sets its
            // fields through the wrapper, and toAny later passes on the changed copy.
            Any value;
            type->createObject(value);
            result = OleObject(std::make_shared<UnoObject>(m_office, value));
            return true;
        }
        return false;
    }

    OfficeRef m_office;
    Any m_value;
    Reference<css::script::XInvocation2> m_invocation;
    Reference<css::beans::XExactName> m_exact;
};

// Sequences recurse, so a sequence of sequences becomes an array of arrays. The office is needed
// for wrapping objects and for reflection.
OleVariant fromAny(const OfficeRef &office, const Any &value)
{
    switch (value.getValueTypeClass()) {
    case css::uno::TypeClass_VOID: return {};
    case css::uno::TypeClass_BOOLEAN: return *static_cast<const sal_Bool *>(value.getValue()) != 0;
    case css::uno::TypeClass_BYTE:
    case css::uno::TypeClass_SHORT:
    case css::uno::TypeClass_UNSIGNED_SHORT:
    case css::uno::TypeClass_LONG:
    case css::uno::TypeClass_UNSIGNED_LONG:
    case css::uno::TypeClass_ENUM: {
        sal_Int32 n = 0;
        // The >>= operator does not extract an enumeration into an integer, so the stored 32-bit
        // value is read directly.
        if (value.getValueTypeClass() == css::uno::TypeClass_ENUM)
            n = *static_cast<const sal_Int32 *>(value.getValue()); // enumerations as ordinals
        else
            value >>= n;
        return int(n);
    }
    case css::uno::TypeClass_HYPER:
    case css::uno::TypeClass_UNSIGNED_HYPER: {
        sal_Int64 n = 0;
        value >>= n;
        return qint64(n);
    }
    case css::uno::TypeClass_FLOAT:
    case css::uno::TypeClass_DOUBLE: {
        double d = 0;
        value >>= d;
        return d;
    }
    case css::uno::TypeClass_CHAR: return QString(QChar(*static_cast<const sal_Unicode *>(value.getValue())));
    case css::uno::TypeClass_STRING: return toQ(*static_cast<const OUString *>(value.getValue()));
    case css::uno::TypeClass_TYPE: return toQ(static_cast<const css::uno::Type *>(value.getValue())->getTypeName());
    case css::uno::TypeClass_INTERFACE: {
        Reference<css::uno::XInterface> object;
        value >>= object;
        // A typed but null reference becomes the empty variant instead of a wrapper around
        // nothing.
        if (!object.is())
            return {};
        return OleObject(std::make_shared<UnoObject>(office, value));
    }
    case css::uno::TypeClass_STRUCT:
    // Structures are values in UNO: changing a field alters the wrapper's copy, and the script
    // must assign the structure back for its owner to see the change.
    case css::uno::TypeClass_EXCEPTION: return OleObject(std::make_shared<UnoObject>(office, value));
    case css::uno::TypeClass_SEQUENCE: {
        // Element by element, through reflection.
        const Reference<css::reflection::XIdlClass> type = office->reflection->forName(value.getValueTypeName());
        // Stays empty when the type is not found or offers no array access.
        std::vector<OleVariant> items;
        if (type.is()) {
            const Reference<css::reflection::XIdlArray> array = type->getArray();
            const sal_Int32 n = array.is() ? array->getLen(value) : 0;
            for (sal_Int32 i = 0; i < n; ++i)
                items.push_back(fromAny(office, array->get(value, i)));
        }
        return OleVariant(std::move(items));
    }
    // Types with no counterpart here are given as their type name instead of failing.
    default: return toQ(value.getValueTypeName());
    }
}

Any toAny(const OleVariant &value)
{
    switch (value.type()) {
    case OleVariant::Type::Empty: return {};
    case OleVariant::Type::Bool: return Any(bool(value.toBool()));
    case OleVariant::Type::Int32: return Any(sal_Int32(value.toInt()));
    case OleVariant::Type::Int64: return Any(sal_Int64(value.toInt64()));
    case OleVariant::Type::Double: return Any(value.toDouble());
    case OleVariant::Type::Text: return Any(toOU(value.toString()));
    case OleVariant::Type::Object: {
        // The cast tells UnoObject, which carries a UNO value, from other servers' objects.
        // value() is used rather than m_value so that fields set by the script travel along.
        const auto *uno = dynamic_cast<const UnoObject *>(value.toObject().get());
        if (!uno)
            throw DolmiraError(QStringLiteral("An object of another server cannot be passed to LibreOffice"));
        return uno->value();
    }
    case OleVariant::Type::Array: {
        // Arrays go out as sequences of Any whatever they hold; nested arrays convert through the
        // recursion.
        const std::vector<OleVariant> &items = value.toArray();
        Sequence<Any> sequence(sal_Int32(items.size()));
        for (size_t i = 0; i < items.size(); ++i)
            sequence.getArray()[i] = toAny(items[i]);
        return Any(sequence);
    }
    case OleVariant::Type::Struct: break;
    }
    throw DolmiraError(QStringLiteral("Structures are made with Bridge_GetStruct"));
}

// The office's component context: through the named connection, or cppu::bootstrap().
Reference<css::uno::XComponentContext> connect()
{
    // When set, it names an office that is already listening; when empty, cppu::bootstrap()
    // launches one.
    const QByteArray connection = qgetenv(ConnectionVariable);
    // The URE finds its types through fundamentalrc in the office's program folder.
    if (qEnvironmentVariableIsEmpty("URE_BOOTSTRAP") && QFileInfo::exists(QStringLiteral("/usr/lib/libreoffice/program/fundamentalrc")))
        qputenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:/usr/lib/libreoffice/program/fundamentalrc");
    // These variables must be in place before the bootstrap calls below, which read them. Values
    // set by the user are kept.
    if (qEnvironmentVariableIsEmpty("UNO_PATH"))
        qputenv("UNO_PATH", "/usr/lib/libreoffice/program");
    if (connection.isEmpty())
        return cppu::bootstrap();
    // The resolver is itself a UNO service, so a local context is needed to create it. The context
    // returned in the end is the remote one.
    const Reference<css::uno::XComponentContext> local = cppu::defaultBootstrap_InitialComponentContext();
    const Reference<css::bridge::XUnoUrlResolver> resolver(
        local->getServiceManager()->createInstanceWithContext(OUString("com.sun.star.bridge.UnoUrlResolver"), local),
        UNO_QUERY_THROW);
    // The variable may hold just the connection and protocol: "pipe,name=office;urp" becomes
    // "uno:pipe,name=office;urp;StarOffice.ComponentContext". An object name already present is
    // not added twice.
    const QString url = QStringLiteral("uno:") + QString::fromUtf8(connection) +
                        (connection.contains("StarOffice.ComponentContext") ? QString() : QStringLiteral(";StarOffice.ComponentContext"));
    return Reference<css::uno::XComponentContext>(resolver->resolve(toOU(url)), UNO_QUERY_THROW);
}

// Each run builds an Office of its own. The steps depend on each other: the context gives the
// manager, the manager makes the Invocation factory, and that must be there before the first
// UnoObject is constructed.
OleObject createServiceManager()
{
    try {
        auto office = std::make_shared<Office>();
        office->context = connect();
        office->manager = office->context->getServiceManager();
        office->invocation.set(
            office->manager->createInstanceWithContext(OUString("com.sun.star.script.Invocation"), office->context),
            UNO_QUERY_THROW);
        office->reflection = css::reflection::theCoreReflection::get(office->context);
        // Wrapping exactly office->manager lets serviceManagerMember recognise this object.
        return OleObject(std::make_shared<UnoObject>(office, Any(office->manager)));
    } catch (const css::uno::Exception &e) {
        throw DolmiraError(QStringLiteral("LibreOffice cannot be reached: %1").arg(messageOf(e)));
    } catch (const cppu::BootstrapException &e) {
        // BootstrapException is not a UNO exception, so the handler above does not catch it.
        throw DolmiraError(QStringLiteral("LibreOffice cannot be started: %1").arg(toQ(e.getMessage())));
    }
}

} // namespace

void Register() { RegisterOleServer(QStringLiteral("com.sun.star.ServiceManager"), createServiceManager); }

} // namespace UnoServer
