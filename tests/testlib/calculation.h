#pragma once

#include "data/uProperty.h"

class TconDm;
struct DataStep;

#include <QMap>
#include <QString>

#include <initializer_list>
#include <optional>

// Builders for calculation files on disk, written with plain SQL so that tests do not rely
// on the code they check.
namespace testlib {

using OptInt = std::optional<int>;
using OptDouble = std::optional<double>;

struct Item {
    QString description;
    OptInt toFirst{}, toSecond{};
    OptDouble priceFirst{}, priceSecond{}, priceExpert{};
};

// Creates a calculation file with the program's schema and the given items (and parties,
// when `first` or `second` is not empty). Returns the item IDs in order.
QStringList makeCalculation(const QString &path, std::initializer_list<Item> items = {}, const QString &first = {},
                            const QString &second = {});

// Runs statements on a file through a connection of its own.
void execSql(const QString &path, const QStringList &statements);
// Leaves the file as a writer stopped in the middle of a change leaves it: a child process
// adds many large items through a cache so small that changed pages reach the file, and is
// killed before it commits, leaving its journal beside the file (a hot journal). False when
// no journal was left.
bool interruptChange(const QString &path);
// The first column of every row of `sql`, as text ("NULL" for NULL).
QStringList queryColumn(const QString &path, const QString &sql);

// The whole content of a calculation file as text: every table's definition, then every row
// with its rowid and each value's storage class. Two files with equal dumps hold the same data.
QString dumpCalculation(const QString &path);
// Takes `step`, just written to the calculation at `path` through `dm`, back, forward and back
// again, and says where the file then differs from its content `before` the step or `after`
// it; empty when each replay gives exactly that content.
QString stepReplayFault(TconDm &dm, const QString &path, const DataStep &step, const QString &before);

// A case with every detail set: the court, both spouses' particulars, a marriage ended by
// divorce, and a representative. No corrections of names and no claim value typed.
QMap<QString, QString> fullCaseDetails();
// Writes case details into the file's own table, making it, with plain SQL.
void writeCaseDetails(const QString &path, const QMap<QString, QString> &details);

} // namespace testlib
