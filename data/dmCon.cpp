#include "dmCon.h"

#include "uBoard.h"
#include "uMime.h"

#include "../config/uConfig.h"
#include "../config/uErrors.h"

#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>

#include <sqlite3.h>

namespace {

constexpr auto SqlSelectProperty = "SELECT * FROM property";
constexpr auto SqlSelectDivision = "SELECT rowid AS _rowid, * FROM division";
constexpr auto SqlSelectSettings = "SELECT * FROM settings";

// The engine's own words for a failure, when it gave any.
QString engineText(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.trimmed();
}

void bindProperty(QSqlQuery &q, const PropertyItem &item)
{
    q.bindValue(":Description", item.Description);
    q.bindValue(":ToByFirstPart", toVariant(item.ToByFirstPart));
    q.bindValue(":ToBySecondPart", toVariant(item.ToBySecondPart));
    q.bindValue(":PriceByFirstPart", toVariant(item.PriceByFirstPart));
    q.bindValue(":PriceBySecondPart", toVariant(item.PriceBySecondPart));
    q.bindValue(":PriceByExpert", toVariant(item.PriceByExpert));
    q.bindValue(":ID", item.ID);
}

} // namespace

void ThrowSqlError(const QSqlQuery &query)
{
    throw DolmiraError(engineText(query.lastError()));
}

// ---- TPropertyQuery

TPropertyQuery::TPropertyQuery(QString connectionName, QString sql, QObject *parent)
    : QAbstractTableModel(parent), m_connection(std::move(connectionName)), m_sql(std::move(sql))
{
}

namespace {

// The SQLite handle under a QSQLITE connection. Large datasets are read straight from it:
// Qt SQL's per-value path costs several times what SQLite itself does.
sqlite3 *nativeHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

class Statement {
public:
    Statement(sqlite3 *db, const QString &sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_statement, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    void bind(int parameter, const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        if (sqlite3_bind_text(m_statement, parameter, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            fail();
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool next()
    {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }
    int column(const char *name) const
    {
        for (int i = 0, n = sqlite3_column_count(m_statement); i < n; ++i)
            if (qstricmp(sqlite3_column_name(m_statement, i), name) == 0)
                return i;
        return -1;
    }
    QString text(int column) const
    {
        if (column < 0)
            return {};
        const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(utf8, sqlite3_column_bytes(m_statement, column));
    }
    // Identifiers are ASCII GUIDs; anything else still decodes as UTF-8.
    QString identifier(int column) const
    {
        if (column < 0)
            return {};
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        const int size = sqlite3_column_bytes(m_statement, column);
        if (std::all_of(bytes, bytes + size, [](char c) { return uchar(c) < 0x80; }))
            return QString::fromLatin1(bytes, size);
        return QString::fromUtf8(bytes, size);
    }
    std::optional<int> integer(int column) const
    {
        if (column < 0 || sqlite3_column_type(m_statement, column) == SQLITE_NULL)
            return std::nullopt;
        return sqlite3_column_int(m_statement, column);
    }
    std::optional<double> real(int column) const
    {
        if (column < 0 || sqlite3_column_type(m_statement, column) == SQLITE_NULL)
            return std::nullopt;
        return sqlite3_column_double(m_statement, column);
    }

private:
    [[noreturn]] void fail() const { throw DolmiraError(QString::fromUtf8(sqlite3_errmsg(m_db))); }

    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};

// All rows of the query; `boundId`, when given, is bound to its one parameter.
std::vector<PropertyItem> readProperties(sqlite3 *db, const QString &sql, const QString *boundId = nullptr)
{
    Statement st(db, sql);
    if (boundId)
        st.bind(1, *boundId);
    const int id = st.column("ID"), description = st.column("Description"), toFirst = st.column("ToByFirstPart"),
              toSecond = st.column("ToBySecondPart"), priceFirst = st.column("PriceByFirstPart"),
              priceSecond = st.column("PriceBySecondPart"), priceExpert = st.column("PriceByExpert"),
              price = st.column("Price");
    std::vector<PropertyItem> rows;
    while (st.next()) {
        PropertyItem &item = rows.emplace_back();
        item.ID = st.identifier(id);
        item.Description = st.text(description);
        item.ToByFirstPart = st.integer(toFirst);
        item.ToBySecondPart = st.integer(toSecond);
        item.PriceByFirstPart = st.real(priceFirst);
        item.PriceBySecondPart = st.real(priceSecond);
        item.PriceByExpert = st.real(priceExpert);
        item.Price = st.real(price);
    }
    return rows;
}

} // namespace

void TPropertyQuery::open()
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    sqlite3 *handle = db.isOpen() ? nativeHandle(db) : nullptr;
    if (!handle)
        throw DolmiraError(QStringLiteral("No calculation is open."));
    std::vector<PropertyItem> rows = readProperties(handle, m_sql);
    beginResetModel();
    m_rows = std::move(rows);
    m_open = true;
    endResetModel();
}

void TPropertyQuery::close()
{
    beginResetModel();
    m_rows.clear();
    m_open = false;
    endResetModel();
}

void TPropertyQuery::refresh()
{
    if (m_open)
        open();
}

const PropertyItem *TPropertyQuery::rowAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

int TPropertyQuery::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int TPropertyQuery::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TPropertyQuery::data(const QModelIndex &index, int role) const
{
    const PropertyItem *item = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!item)
        return {};
    if (role == ItemIdRole)
        return item->ID;
    if (role == ShadeRole)
        return int(ShadeOf(*item));

    QVariant value;
    switch (index.column()) {
    case colID: value = item->ID; break;
    case colDescription: value = item->Description; break;
    case colToByFirstPart: value = toVariant(item->ToByFirstPart); break;
    case colToBySecondPart: value = toVariant(item->ToBySecondPart); break;
    case colPriceByFirstPart: value = toVariant(item->PriceByFirstPart); break;
    case colPriceBySecondPart: value = toVariant(item->PriceBySecondPart); break;
    case colPriceByExpert: value = toVariant(item->PriceByExpert); break;
    case colPrice: value = toVariant(item->Price); break;
    default: return {};
    }
    if (role == ValueRole)
        return value;
    if (role == Qt::ToolTipRole && index.column() == colDescription)
        return item->Description; // the whole text where the column is too narrow
    if (role == Qt::TextAlignmentRole && index.column() >= colPriceByFirstPart)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (value.isNull())
        return QString();
    switch (index.column()) {
    case colPrice: return GridNumberText(value.toDouble());
    case colPriceByFirstPart:
    case colPriceBySecondPart:
    case colPriceByExpert: return PlainNumberText(value.toDouble());
    default: return value;
    }
}

QVariant TPropertyQuery::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool TPropertyQuery::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_headers[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags TPropertyQuery::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_grid)
        f |= Qt::ItemIsDragEnabled;
    if (!index.isValid() && m_grid)
        f |= Qt::ItemIsDropEnabled;
    return f;
}

QStringList TPropertyQuery::mimeTypes() const { return {QLatin1String(PropertyRowMimeType)}; }

QMimeData *TPropertyQuery::mimeData(const QModelIndexList &indexes) const
{
    if (!m_grid || indexes.isEmpty())
        return nullptr;
    const PropertyItem *item = rowAt(indexes.first().row());
    if (!item)
        return nullptr;
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(PropertyRowMimeType),
                  QByteArray::number(int(*m_grid)) + '\n' + item->ID.toUtf8());
    return mime;
}

namespace {

struct DraggedRow {
    Grid source;
    QString id;
};

std::optional<DraggedRow> decodeDrag(const QMimeData *data)
{
    if (!data || !data->hasFormat(QLatin1String(PropertyRowMimeType)))
        return std::nullopt;
    const QByteArray payload = data->data(QLatin1String(PropertyRowMimeType));
    const int newline = payload.indexOf('\n');
    bool ok = false;
    const int grid = payload.left(newline).toInt(&ok);
    if (newline < 0 || !ok || grid < int(Grid::First) || grid > int(Grid::Second))
        return std::nullopt;
    return DraggedRow{Grid(grid), QString::fromUtf8(payload.mid(newline + 1))};
}

} // namespace

bool TPropertyQuery::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const
{
    const auto drag = decodeDrag(data);
    return m_grid && drag && AcceptsDrop(*m_grid, drag->source);
}

bool TPropertyQuery::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                  const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const auto drag = decodeDrag(data);
    emit itemDropped(drag->source, drag->id);
    // The item is not moved by the view: the datasets are re-run from the file instead.
    return false;
}

// ---- TDivisionQuery

TDivisionQuery::TDivisionQuery(QString connectionName, QObject *parent)
    : QObject(parent), m_connection(std::move(connectionName))
{
}

void TDivisionQuery::open()
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!q.exec(QLatin1String(SqlSelectDivision)))
        ThrowSqlError(q);
    m_row.reset();
    m_rowId = -1;
    if (q.next()) {
        DivisionRow row;
        row.ID = q.value("ID");
        row.FirstPart = q.value("FirstPart").toString();
        row.FirstAddress = q.value("FirstAddress").toString();
        row.SecondPart = q.value("SecondPart").toString();
        row.SecondAddress = q.value("SecondAddress").toString();
        m_row = row;
        m_rowId = q.value("_rowid").toLongLong();
    }
    m_open = true;
    emit changed();
}

void TDivisionQuery::close()
{
    m_open = false;
    m_row.reset();
    m_rowId = -1;
    emit changed();
}

void TDivisionQuery::refresh()
{
    if (m_open)
        open();
}

// ---- TconDm

TconDm::TconDm(QObject *parent)
    : QObject(parent), m_connectionName(QStringLiteral("uc-%1").arg(quintptr(this), 0, 16)),
      m_propertyQ(new TPropertyQuery(m_connectionName, QLatin1String(SqlSelectProperty), this)),
      m_firstPropertyQ(new TPropertyQuery(m_connectionName, QLatin1String(SqlSelectProperty), this)),
      m_secondPropertyQ(new TPropertyQuery(m_connectionName, QLatin1String(SqlSelectProperty), this)),
      m_divisionQ(new TDivisionQuery(m_connectionName, this))
{
    m_firstPropertyQ->setGrid(Grid::First);
    m_propertyQ->setGrid(Grid::Centre);
    m_secondPropertyQ->setGrid(Grid::Second);
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
}

TconDm::~TconDm()
{
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

const QStringList &TconDm::CreateStatements()
{
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE [division] ([ID] CHAR(36), [FirstPart] VARCHAR(255), [FirstAddress] "
                       "VARCHAR(255), [SecondPart] VARCHAR(255), [SecondAddress] VARCHAR(255), CONSTRAINT [] "
                       "PRIMARY KEY ([ID]))"),
        QStringLiteral("CREATE TABLE [property] ([ID] CHAR(36), [Description] VARCHAR(255), [ToByFirstPart] "
                       "TINYINT(1), [ToBySecondPart] TINYINT(1), [PriceByFirstPart] REAL, [PriceBySecondPart] "
                       "REAL, [PriceByExpert] REAL, CONSTRAINT [] PRIMARY KEY ([ID]))"),
        QStringLiteral("CREATE TABLE [settings] ([Version] VARCHAR(25))"),
        QStringLiteral("INSERT INTO settings (Version) VALUES (\"1.0.0.0\")"),
    };
    return statements;
}

QSqlDatabase TconDm::uc() const { return QSqlDatabase::database(m_connectionName, false); }

bool TconDm::connected() const { return uc().isOpen(); }

QString TconDm::databasePath() const { return uc().databaseName(); }

void TconDm::close()
{
    m_propertyQ->close();
    m_firstPropertyQ->close();
    m_secondPropertyQ->close();
    m_divisionQ->close();
    m_settingsVersion.clear();
    QSqlDatabase db = uc();
    if (db.isOpen())
        db.close();
}

void TconDm::OpenDB(const QString &DBpath)
{
    close();
    if (!QFileInfo(DBpath).isFile())
        return;
    QSqlDatabase db = uc();
    db.setDatabaseName(DBpath);
    db.setConnectOptions();
    if (!db.open())
        throw DolmiraError(engineText(db.lastError()));
    m_divisionQ->open();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QLatin1String(SqlSelectSettings)))
        ThrowSqlError(q);
    m_settingsVersion = q.next() ? q.value(0).toString() : QString();
}

void TconDm::CreateDatabase(const QString &path)
{
    if (QFileInfo::exists(path))
        throw DolmiraError(QStringLiteral("Файл с таким именем уже существует."));
    // A connection of its own: when the file cannot be made, the open calculation stays open.
    const QString name = m_connectionName + QStringLiteral("-create");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            error = engineText(db.lastError());
        } else {
            // One transaction, so that a failure leaves no half-made calculation behind.
            QSqlQuery q(db);
            bool ok = db.transaction();
            for (const QString &statement : CreateStatements())
                ok = ok && q.exec(statement);
            if (!ok || !db.commit()) {
                error = engineText(q.lastError().isValid() ? q.lastError() : db.lastError());
                if (error.isEmpty())
                    error = QStringLiteral("Unable to create %1").arg(path);
                db.rollback();
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty()) {
        QFile::remove(path);
        throw DolmiraError(error);
    }
}

void TconDm::Refresh()
{
    m_divisionQ->refresh();
    m_propertyQ->refresh();
    m_firstPropertyQ->refresh();
    m_secondPropertyQ->refresh();
}

void TconDm::execOrThrow(QSqlQuery &query) const
{
    if (!query.exec())
        ThrowSqlError(query);
}

std::optional<PropertyItem> TconDm::readProperty(const QString &id) const
{
    sqlite3 *handle = connected() ? nativeHandle(uc()) : nullptr;
    if (!handle)
        throw DolmiraError(QStringLiteral("No calculation is open."));
    std::vector<PropertyItem> rows =
        readProperties(handle, QStringLiteral("SELECT * FROM property WHERE ID = ? COLLATE NOCASE"), &id);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

QString TconDm::insertProperty(PropertyItem item)
{
    if (item.ID.isEmpty())
        item.ID = GenerateID();
    QSqlQuery q(uc());
    q.prepare(QStringLiteral(
        "INSERT INTO property (ID, Description, ToByFirstPart, ToBySecondPart, PriceByFirstPart, "
        "PriceBySecondPart, PriceByExpert) VALUES (:ID, :Description, :ToByFirstPart, :ToBySecondPart, "
        ":PriceByFirstPart, :PriceBySecondPart, :PriceByExpert)"));
    bindProperty(q, item);
    execOrThrow(q);
    return item.ID;
}

void TconDm::updateProperty(const PropertyItem &item)
{
    QSqlQuery q(uc());
    q.prepare(QStringLiteral(
        "UPDATE property SET Description = :Description, ToByFirstPart = :ToByFirstPart, ToBySecondPart = "
        ":ToBySecondPart, PriceByFirstPart = :PriceByFirstPart, PriceBySecondPart = :PriceBySecondPart, "
        "PriceByExpert = :PriceByExpert WHERE ID = :ID COLLATE NOCASE"));
    bindProperty(q, item);
    execOrThrow(q);
}

void TconDm::deleteProperty(const QString &id)
{
    QSqlQuery q(uc());
    q.prepare(QStringLiteral("DELETE FROM property WHERE ID = :ID COLLATE NOCASE"));
    q.bindValue(":ID", id);
    execOrThrow(q);
}

void TconDm::setAllocation(const QString &id, const QString &column, std::optional<int> code)
{
    // The column name is one of two fixed identifiers, never user text.
    if (column != QLatin1String("ToByFirstPart") && column != QLatin1String("ToBySecondPart"))
        throw DolmiraError(QStringLiteral("Unknown allocation column %1").arg(column));
    QSqlQuery q(uc());
    q.prepare(QStringLiteral("UPDATE property SET %1 = :code WHERE ID = :ID COLLATE NOCASE").arg(column));
    q.bindValue(":code", toVariant(code));
    q.bindValue(":ID", id);
    execOrThrow(q);
}

void TconDm::postDivision(const DivisionRow &row, qint64 rowId)
{
    QSqlQuery q(uc());
    if (rowId >= 0) {
        q.prepare(QStringLiteral("UPDATE division SET FirstPart = :FirstPart, FirstAddress = :FirstAddress, "
                                 "SecondPart = :SecondPart, SecondAddress = :SecondAddress WHERE rowid = :rowid"));
        q.bindValue(":rowid", rowId);
    } else {
        q.prepare(QStringLiteral("INSERT INTO division (ID, FirstPart, FirstAddress, SecondPart, SecondAddress) "
                                 "VALUES (:ID, :FirstPart, :FirstAddress, :SecondPart, :SecondAddress)"));
        q.bindValue(":ID", row.ID.isNull() || row.ID.toString().isEmpty() ? GenerateID() : row.ID.toString());
    }
    q.bindValue(":FirstPart", row.FirstPart);
    q.bindValue(":FirstAddress", row.FirstAddress);
    q.bindValue(":SecondPart", row.SecondPart);
    q.bindValue(":SecondAddress", row.SecondAddress);
    execOrThrow(q);
}
