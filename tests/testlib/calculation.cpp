#include "calculation.h"

#include "data/dmCon.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

namespace testlib {

namespace {

struct Connection {
    explicit Connection(const QString &path) : name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
    }
    ~Connection() { QSqlDatabase::removeDatabase(name); }
    QSqlDatabase db() const { return QSqlDatabase::database(name); }
    QString name;
};

} // namespace

void execSql(const QString &path, const QStringList &statements)
{
    Connection c(path);
    {
        QSqlQuery q(c.db());
        for (const QString &s : statements)
            if (!q.exec(s))
                qFatal("%s: %s", qPrintable(s), qPrintable(q.lastError().text()));
    }
    c.db().close();
}

QStringList queryColumn(const QString &path, const QString &sql)
{
    Connection c(path);
    QStringList values;
    {
        QSqlQuery q(c.db());
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        while (q.next())
            values << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
    }
    c.db().close();
    return values;
}

QStringList makeCalculation(const QString &path, std::initializer_list<Item> items, const QString &first,
                            const QString &second)
{
    execSql(path, TconDm::CreateStatements());
    Connection c(path);
    QStringList ids;
    {
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("INSERT INTO property VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const Item &item : items) {
            const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            q.addBindValue(id);
            q.addBindValue(item.description);
            q.addBindValue(toVariant(item.toFirst));
            q.addBindValue(toVariant(item.toSecond));
            q.addBindValue(toVariant(item.priceFirst));
            q.addBindValue(toVariant(item.priceSecond));
            q.addBindValue(toVariant(item.priceExpert));
            if (!q.exec())
                qFatal("insert: %s", qPrintable(q.lastError().text()));
            ids << id;
        }
        if (!first.isEmpty() || !second.isEmpty()) {
            q.prepare(QStringLiteral("INSERT INTO division VALUES (?, ?, ?, ?, ?)"));
            q.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
            q.addBindValue(first);
            q.addBindValue(QStringLiteral("addr 1"));
            q.addBindValue(second);
            q.addBindValue(QStringLiteral("addr 2"));
            if (!q.exec())
                qFatal("insert division: %s", qPrintable(q.lastError().text()));
        }
    }
    c.db().close();
    return ids;
}

} // namespace testlib
