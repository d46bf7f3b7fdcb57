#pragma once

#include "documents/uDocumentOutput.h"

#include "data/uProperty.h"

#include <QList>

#include <optional>

class TBoard;
class TOOWriter;

// The division as the board shows it, as three titled tables, and the property list as one
// table: each a row of column captions, then a row a record.

struct DivisionSection {
    QString title;
    DocumentTable table;
};

// The title of a section in the division export, in the interface language: the heading and
// the party's name, or the heading of the unallocated property alone.
QString DivisionSectionTitle(Grid grid, const std::optional<DivisionRow> &division);
// The board's three sections as the export writes them: the husband's, the wife's and the
// unallocated property, each with its grid's columns and captions.
QList<DivisionSection> DivisionSectionsOf(const TBoard &board);

// The husband's, the wife's and the unallocated property, in that order. Writer shows the
// document where it can show windows, else writes it as .odt for the default application
// (WriterTargetFor).
void ExportDivisionToWord(const QList<DivisionSection> &sections, const DocumentTarget &target = {},
                          const DocumentProgress &progress = {});
void ExportDivisionToWriter(const QList<DivisionSection> &sections, const DocumentTarget &target = {},
                            const DocumentProgress &progress = {});

// Writes the sections at the end of the Writer document open in `writer`: each title, then its
// table filled in one call. The export's own body, for the benchmark that times it.
void FillDivisionInWriter(TOOWriter &writer, const QList<DivisionSection> &sections, const DocumentProgress &progress = {});

// The property list: one ruled table and nothing else, always through Word.
void ExportTableToWord(const DocumentTable &table, const DocumentTarget &target = {}, const DocumentProgress &progress = {});
