#pragma once

#include "office/uAutomation.h"

#include "config/uErrors.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

// A recording automation server for unit tests. Every call on any of its objects is written
// to `calls` as "<object path>.<Member>(<args>)", "<path>.<Member>" for a read or
// "<path>.<Member> := <value>" for a write. A member read or called answers with the
// scripted value for the recorded call itself, for "<path>.<Member>" or for "<Member>"; members without one answer with a
// child object whose path is the recorded call. `failAfter` makes every call from then on fail, like a
// server that has gone away.
class FakeServer {
public:
    QStringList calls;
    QHash<QString, OleVariant> answers;
    int failAfter = -1;

    OleObject root(const QString &name = QStringLiteral("App")) { return OleObject::make<FakeObject>(this, name); }

    // Registers a factory for `progId` that serves this fake's root.
    void registerAs(const QString &progId)
    {
        RegisterOleServer(progId, [this] { return root(); });
    }

    static QString text(const OleVariant &v)
    {
        switch (v.type()) {
        case OleVariant::Type::Empty: return QStringLiteral("Empty");
        case OleVariant::Type::Text: return u'"' + v.toString() + u'"';
        case OleVariant::Type::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case OleVariant::Type::Object: {
            auto *fake = dynamic_cast<FakeObject *>(v.toObject().get());
            return fake ? fake->path : QStringLiteral("<object>");
        }
        case OleVariant::Type::Array: {
            QStringList items;
            for (const OleVariant &item : v.toArray())
                items << text(item);
            return u'[' + items.join(QStringLiteral(", ")) + u']';
        }
        case OleVariant::Type::Struct: {
            QStringList fields;
            for (const auto &[name, value] : v.toStruct().fields)
                fields << name + u'=' + text(value);
            return v.toStruct().typeName + u'{' + fields.join(QStringLiteral(", ")) + u'}';
        }
        default: return v.toString();
        }
    }

private:
    class FakeObject : public AutoObject {
    public:
        FakeObject(FakeServer *server, QString path) : server(server), path(std::move(path)) {}
        OleVariant invoke(const QString &name, Kind kind, const OleArgs &args, const OleNamedArgs &named) override
        {
            if (server->failAfter >= 0 && server->calls.size() >= server->failAfter)
                throw DolmiraError(QStringLiteral("The RPC server is unavailable."));
            QStringList shown;
            for (const OleVariant &a : args)
                shown << text(a);
            for (const auto &[key, value] : named)
                shown << key + QStringLiteral(":=") + text(value);
            const QString member = path + u'.' + name;
            if (kind == Kind::Put) {
                server->calls << member + QStringLiteral(" := ") + text(args.back());
                return {};
            }
            const QString recorded =
                kind == Kind::Method ? member + u'(' + shown.join(QStringLiteral(", ")) + u')' : member;
            server->calls << recorded;
            if (server->answers.contains(recorded))
                return server->answers.value(recorded);
            if (server->answers.contains(member))
                return server->answers.value(member);
            if (server->answers.contains(name))
                return server->answers.value(name);
            return OleObject::make<FakeObject>(server, recorded);
        }
        FakeServer *server;
        QString path;
    };
};
