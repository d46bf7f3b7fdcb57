#include "dmCon.h"

#include "uBoard.h"
#include "uMime.h"

#include "../config/uConfig.h"
#include "../config/uErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr auto SqlSelectProperty = "SELECT * FROM property";
constexpr auto SqlSelectDivision = "SELECT rowid AS _rowid, * FROM division";
constexpr auto SqlSelectSettings = "SELECT * FROM settings";
constexpr auto RowIdColumn = "_rowid";

// The dataset's text with the rowid added to its columns: "SELECT " -> "SELECT rowid AS _rowid, ".
QByteArray withRowId(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive))
        return text.toUtf8();
    return (QStringLiteral("SELECT rowid AS _rowid, ") + trimmed.mid(7)).toUtf8();
}

// A valuation column: NULL reads as empty; a number or a number's text (as another tool may
// store it) as its amount; anything else (other text, a blob, infinity, a number too large to
// add to the kopeck) as empty with its bit set in item.invalid.
void readValuation(const sql::Statement &st, int column, PropertyFields field, std::optional<double> &value,
                   PropertyItem &item)
{
    value.reset();
    switch (st.storage(column)) {
    case sql::Storage::Null: return;
    case sql::Storage::Integer:
    case sql::Storage::Real:
        if (const double number = *st.real(column); IsAmount(number)) {
            value = number;
            return;
        }
        break;
    case sql::Storage::Text: {
        const QByteArray text = st.text(column).toUtf8();
        value = AmountFromText(std::string_view(text.constData(), size_t(text.size())));
        if (value)
            return;
        break;
    }
    case sql::Storage::Blob: break;
    }
    item.invalid |= field;
}

// All rows of the statement, read by column name.
std::vector<PropertyItem> readProperties(sql::Statement &st)
{
    const int rowid = st.column(RowIdColumn), id = st.column("ID"), description = st.column("Description"),
              toFirst = st.column("ToByFirstPart"), toSecond = st.column("ToBySecondPart"),
              priceFirst = st.column("PriceByFirstPart"), priceSecond = st.column("PriceBySecondPart"),
              priceExpert = st.column("PriceByExpert"), price = st.column("Price");
    std::vector<PropertyItem> rows;
    while (st.next()) {
        PropertyItem &item = rows.emplace_back();
        item.rowid = st.isNull(rowid) ? -1 : st.int64(rowid);
        item.ID = st.text(id);
        item.Description = st.text(description);
        item.ToByFirstPart = st.integer(toFirst);
        item.ToBySecondPart = st.integer(toSecond);
        readValuation(st, priceFirst, fieldPriceByFirstPart, item.PriceByFirstPart, item);
        readValuation(st, priceSecond, fieldPriceBySecondPart, item.PriceBySecondPart, item);
        readValuation(st, priceExpert, fieldPriceByExpert, item.PriceByExpert, item);
        readValuation(st, price, fieldPrice, item.Price, item);
    }
    return rows;
}

// A null text for an empty one: what the user left empty is stored as NULL.
QString orNull(const QString &text) { return text.isEmpty() ? QString() : text; }

// Makes a rename or a new directory entry durable.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A hidden name beside `target` for building a file before it takes the target's name.
QString partName(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

// The bit of a valuation column in PropertyItem::invalid; 0 for the other columns.
PropertyFields valuationField(int column)
{
    switch (column) {
    case TPropertyQuery::colPriceByFirstPart: return fieldPriceByFirstPart;
    case TPropertyQuery::colPriceBySecondPart: return fieldPriceBySecondPart;
    case TPropertyQuery::colPriceByExpert: return fieldPriceByExpert;
    case TPropertyQuery::colPrice: return fieldPrice;
    default: return 0;
    }
}

} // namespace

// ---- TPropertyQuery

TPropertyQuery::TPropertyQuery(sql::Database &db, QString sql, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_sql(std::move(sql))
{
}

void TPropertyQuery::open()
{
    const QByteArray text = withRowId(m_sql);
    sql::Statement st(m_db, std::string_view(text.constData(), size_t(text.size())), sql::Work::Read);
    std::vector<PropertyItem> rows = readProperties(st);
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
    if (role == RowIdRole)
        return item->rowid;
    if (role == ShadeRole)
        return int(ShadeOf(*item));

    if (const PropertyFields field = valuationField(index.column()); item->invalid & field) {
        switch (role) {
        case Qt::DisplayRole: return QString::fromUtf8(InvalidValueText);
        case Qt::ToolTipRole: return QString::fromUtf8(InvalidValueHint);
        case Qt::TextAlignmentRole: return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case ValueRole: return QVariant(QMetaType(QMetaType::Double));
        default: return {};
        }
    }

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
                  QByteArray::number(int(*m_grid)) + '\n' + QByteArray::number(item->rowid));
    return mime;
}

namespace {

struct DraggedRow {
    Grid source;
    ItemKey item;
};

std::optional<DraggedRow> decodeDrag(const QMimeData *data)
{
    if (!data || !data->hasFormat(QLatin1String(PropertyRowMimeType)))
        return std::nullopt;
    const QByteArray payload = data->data(QLatin1String(PropertyRowMimeType));
    const int newline = payload.indexOf('\n');
    bool ok = false, keyOk = false;
    const int grid = payload.left(newline).toInt(&ok);
    const ItemKey item = payload.mid(newline + 1).toLongLong(&keyOk);
    if (newline < 0 || !ok || !keyOk || grid < int(Grid::First) || grid > int(Grid::Second))
        return std::nullopt;
    return DraggedRow{Grid(grid), item};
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
    emit itemDropped(drag->source, drag->item);
    // The item is not moved by the view: the datasets are re-run from the file instead.
    return false;
}

// ---- TDivisionQuery

TDivisionQuery::TDivisionQuery(sql::Database &db, QObject *parent) : QObject(parent), m_db(db) {}

void TDivisionQuery::open()
{
    sql::Statement st(m_db, SqlSelectDivision, sql::Work::Read);
    m_row.reset();
    m_rowId = -1;
    if (st.next()) {
        const int id = st.column("ID");
        DivisionRow row;
        if (!st.isNull(id))
            row.ID = st.text(id);
        row.FirstPart = st.text(st.column("FirstPart"));
        row.FirstAddress = st.text(st.column("FirstAddress"));
        row.SecondPart = st.text(st.column("SecondPart"));
        row.SecondAddress = st.text(st.column("SecondAddress"));
        m_row = row;
        m_rowId = st.int64(st.column(RowIdColumn));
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
    : QObject(parent), m_propertyQ(new TPropertyQuery(m_db, QLatin1String(SqlSelectProperty), this)),
      m_firstPropertyQ(new TPropertyQuery(m_db, QLatin1String(SqlSelectProperty), this)),
      m_secondPropertyQ(new TPropertyQuery(m_db, QLatin1String(SqlSelectProperty), this)),
      m_divisionQ(new TDivisionQuery(m_db, this)),
      m_qExport(new TPropertyQuery(m_db, QLatin1String(SqlSelectProperty), this))
{
    m_firstPropertyQ->setGrid(Grid::First);
    m_propertyQ->setGrid(Grid::Centre);
    m_secondPropertyQ->setGrid(Grid::Second);
}

TconDm::~TconDm() { close(); }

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
        QStringLiteral("INSERT INTO settings (Version) VALUES ('1.0.0.0')"),
    };
    return statements;
}

void TconDm::close()
{
    m_propertyQ->close();
    m_firstPropertyQ->close();
    m_secondPropertyQ->close();
    m_divisionQ->close();
    m_qExport->close();
    m_settingsVersion.clear();
    m_db.close();
}

void TconDm::OpenDB(const QString &DBpath)
{
    close();
    if (!QFileInfo(DBpath).isFile())
        return;
    m_db.open(DBpath);
    if (m_db.readOnly()) {
        // Nothing can be changed: read it without making a journal, "-wal" or "-shm" beside it,
        // and leave a WAL file's mode as it is.
        m_db.openReadOnly(DBpath);
        readOpenedFile();
        return;
    }
    // Another tool may have left the file in WAL mode, where committed changes can sit in a
    // "-wal" file beside it. Back in the rollback-journal mode, the .dop file alone holds the
    // whole calculation again.
    const auto journalMode = [this](const char *pragma, sql::Work work) {
        sql::Statement st(m_db, pragma, work);
        return st.next() ? st.text(0).toLower() : QString();
    };
    if (journalMode("PRAGMA journal_mode", sql::Work::Read) == QLatin1String("wal") &&
        journalMode("PRAGMA journal_mode=DELETE", sql::Work::Write) != QLatin1String("delete"))
        m_db.fail(SQLITE_BUSY, sql::Work::Write);
    readOpenedFile();
}

void TconDm::OpenDBReadOnly(const QString &path)
{
    close();
    m_db.openReadOnly(path);
    readOpenedFile();
}

void TconDm::readOpenedFile()
{
    m_divisionQ->open();
    sql::Statement st(m_db, SqlSelectSettings, sql::Work::Read);
    const int version = st.column("Version");
    if (version < 0)
        m_db.fail(SQLITE_ERROR, sql::Work::Read);
    m_settingsVersion = st.next() ? st.text(version) : QString();
}

void TconDm::CreateDatabase(const QString &path)
{
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink())
        throw DolmiraError(QStringLiteral("Файл с таким именем уже существует."));
    // Built complete under a hidden name, then linked to its own name: a crash on the way
    // leaves no file under the target's name, and link() never replaces a file that appeared
    // there meanwhile.
    const QString part = partName(path);
    QFile::remove(part);
    try {
        sql::Database db;
        db.open(part, true);
        sql::Transaction transaction(db, sql::Work::Create);
        for (const QString &statement : CreateStatements()) {
            const QByteArray text = statement.toUtf8();
            db.exec(std::string_view(text.constData(), size_t(text.size())), sql::Work::Create);
        }
        transaction.commit();
        db.close();
    } catch (const DolmiraError &e) {
        QFile::remove(part);
        // The message names the file the user asked for, not the hidden one.
        QString message = e.message();
        message.replace(QDir::toNativeSeparators(QFileInfo(part).absoluteFilePath()),
                        QDir::toNativeSeparators(target.absoluteFilePath()));
        throw DolmiraError(message);
    }
    const QByteArray from = QFile::encodeName(part), to = QFile::encodeName(target.absoluteFilePath());
    const bool linked = ::link(from.constData(), to.constData()) == 0;
    const int error = errno;
    QFile::remove(part);
    if (!linked) {
        if (error == EEXIST)
            throw DolmiraError(QStringLiteral("Файл с таким именем уже существует."));
        throw DolmiraError(QStringLiteral("Не удалось создать файл расчета «%1».\n%2")
                               .arg(QDir::toNativeSeparators(target.absoluteFilePath()),
                                    QString::fromLocal8Bit(strerror(error))));
    }
    syncFolder(target.absolutePath());
}

void TconDm::CopyTo(const QString &path)
{
    if (!m_db.isOpen())
        throw DolmiraError(QStringLiteral("No calculation is open."));
    const QFileInfo target(path);
    // A copy onto the open file itself would destroy it.
    if (target.exists() && target.canonicalFilePath() == QFileInfo(m_db.path()).canonicalFilePath())
        throw DolmiraError(QStringLiteral("Файл «%1» открыт: копия не может заменить его.")
                               .arg(QDir::toNativeSeparators(target.absoluteFilePath())));
    // Copied through the engine, page by page within one read transaction, into a hidden
    // file beside the target, which then replaces the target in one rename.
    const QString part = partName(path);
    QFile::remove(part);
    try {
        sql::Database copy;
        copy.open(part, true);
        sqlite3_backup *backup = sqlite3_backup_init(copy.handle(), "main", m_db.handle(), "main");
        if (!backup)
            copy.fail(sqlite3_errcode(copy.handle()), sql::Work::Copy);
        int rc = sqlite3_backup_step(backup, -1);
        const int finish = sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE)
            rc = finish;
        if (rc != SQLITE_OK && rc != SQLITE_DONE)
            copy.fail(rc, sql::Work::Copy);
        copy.close();
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        const int error = errno;
        QFile::remove(part);
        throw DolmiraError(QStringLiteral("Не удалось сохранить копию расчета в файл «%1».\n%2")
                               .arg(QDir::toNativeSeparators(target.absoluteFilePath()),
                                    QString::fromLocal8Bit(strerror(error))));
    }
    syncFolder(target.absolutePath());
}

void TconDm::Refresh()
{
    m_divisionQ->refresh();
    m_propertyQ->refresh();
    m_firstPropertyQ->refresh();
    m_secondPropertyQ->refresh();
}

void TconDm::expectOneChange() const
{
    if (m_db.changes() < 1)
        throw DolmiraError(QString::fromUtf8(ItemGoneMessage));
}

std::optional<PropertyItem> TconDm::readProperty(ItemKey item)
{
    sql::Statement st(m_db, "SELECT rowid AS _rowid, * FROM property WHERE rowid = ?", sql::Work::Read);
    st.bind(1, item);
    std::vector<PropertyItem> rows = readProperties(st);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

QString TconDm::insertProperty(PropertyItem item)
{
    if (item.ID.isEmpty())
        item.ID = GenerateID();
    sql::Statement st(m_db,
                      "INSERT INTO property (ID, Description, ToByFirstPart, ToBySecondPart, PriceByFirstPart, "
                      "PriceBySecondPart, PriceByExpert) VALUES (?, ?, ?, ?, ?, ?, ?)",
                      sql::Work::Write);
    st.bind(1, item.ID)
        .bind(2, orNull(item.Description))
        .bind(3, item.ToByFirstPart)
        .bind(4, item.ToBySecondPart)
        .bind(5, item.PriceByFirstPart)
        .bind(6, item.PriceBySecondPart)
        .bind(7, item.PriceByExpert)
        .run();
    expectOneChange();
    return item.ID;
}

void TconDm::updateProperty(const PropertyItem &item, PropertyFields fields)
{
    // The column names are fixed identifiers; every value is bound.
    static const std::pair<PropertyField, const char *> columns[] = {
        {fieldDescription, "Description"},
        {fieldToByFirstPart, "ToByFirstPart"},
        {fieldToBySecondPart, "ToBySecondPart"},
        {fieldPriceByFirstPart, "PriceByFirstPart"},
        {fieldPriceBySecondPart, "PriceBySecondPart"},
        {fieldPriceByExpert, "PriceByExpert"},
    };
    // A valuation the item read as no amount is not written: the file keeps what it holds.
    fields &= ~item.invalid;
    QByteArray text = "UPDATE property SET ";
    bool first = true;
    for (const auto &[field, name] : columns) {
        if (!(fields & field))
            continue;
        text += (first ? "" : ", ") + QByteArray(name) + " = ?";
        first = false;
    }
    if (first)
        return;
    text += " WHERE rowid = ?";
    sql::Statement st(m_db, std::string_view(text.constData(), size_t(text.size())), sql::Work::Write);
    int index = 0;
    if (fields & fieldDescription)
        st.bind(++index, orNull(item.Description));
    if (fields & fieldToByFirstPart)
        st.bind(++index, item.ToByFirstPart);
    if (fields & fieldToBySecondPart)
        st.bind(++index, item.ToBySecondPart);
    if (fields & fieldPriceByFirstPart)
        st.bind(++index, item.PriceByFirstPart);
    if (fields & fieldPriceBySecondPart)
        st.bind(++index, item.PriceBySecondPart);
    if (fields & fieldPriceByExpert)
        st.bind(++index, item.PriceByExpert);
    st.bind(++index, item.rowid).run();
    expectOneChange();
}

void TconDm::deleteProperty(ItemKey item)
{
    sql::Statement st(m_db, "DELETE FROM property WHERE rowid = ?", sql::Work::Write);
    st.bind(1, item).run();
    expectOneChange();
}

void TconDm::setAllocation(ItemKey item, const QString &column, std::optional<int> code)
{
    // The column name is one of two fixed identifiers, never user text.
    const char *text = nullptr;
    if (column == QLatin1String("ToByFirstPart"))
        text = "UPDATE property SET ToByFirstPart = ? WHERE rowid = ?";
    else if (column == QLatin1String("ToBySecondPart"))
        text = "UPDATE property SET ToBySecondPart = ? WHERE rowid = ?";
    else
        throw DolmiraError(QStringLiteral("Unknown allocation column %1").arg(column));
    sql::Statement st(m_db, text, sql::Work::Write);
    st.bind(1, code).bind(2, item).run();
    expectOneChange();
}

void TconDm::postDivision(const DivisionRow &row, qint64 rowId)
{
    if (rowId >= 0) {
        sql::Statement st(m_db,
                          "UPDATE division SET FirstPart = ?, FirstAddress = ?, SecondPart = ?, SecondAddress = ? "
                          "WHERE rowid = ?",
                          sql::Work::Write);
        st.bind(1, orNull(row.FirstPart))
            .bind(2, orNull(row.FirstAddress))
            .bind(3, orNull(row.SecondPart))
            .bind(4, orNull(row.SecondAddress))
            .bind(5, rowId)
            .run();
    } else {
        sql::Statement st(m_db,
                          "INSERT INTO division (ID, FirstPart, FirstAddress, SecondPart, SecondAddress) "
                          "VALUES (?, ?, ?, ?, ?)",
                          sql::Work::Write);
        const QString id = row.ID.isNull() || row.ID.toString().isEmpty() ? GenerateID() : row.ID.toString();
        st.bind(1, id)
            .bind(2, orNull(row.FirstPart))
            .bind(3, orNull(row.FirstAddress))
            .bind(4, orNull(row.SecondPart))
            .bind(5, orNull(row.SecondAddress))
            .run();
    }
    if (m_db.changes() < 1)
        throw DolmiraError(QStringLiteral("The parties' row is no longer in the calculation."));
}
