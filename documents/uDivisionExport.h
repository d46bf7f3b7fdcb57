#pragma once

#include "uDocumentOutput.h"

#include <QList>

// The division as the board shows it, as three titled tables, and the property list as one
// table: each a row of column captions, then a row a record.

struct DivisionSection {
    QString title;
    DocumentTable table;
};

// The husband's, the wife's and the unallocated property, in that order.
void ExportDivisionToWord(const QList<DivisionSection> &sections, const DocumentTarget &target = {},
                          const DocumentProgress &progress = {});
void ExportDivisionToWriter(const QList<DivisionSection> &sections, const DocumentTarget &target = {},
                            const DocumentProgress &progress = {});

// The property list: one ruled table and nothing else, always through Word.
void ExportTableToWord(const DocumentTable &table, const DocumentTarget &target = {}, const DocumentProgress &progress = {});
