#include "documents/uClaim.h"
#include "documents/uClaimFields.h"

#include "documents/uPadeg.h"

#include "config/uConfig.h"
#include "config/uLocalization.h"
#include "config/uErrors.h"
#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uBoard.h"
#include "office/uOpenOffice.h"
#include "office/uWord.h"
#include "office/uWordTemplate.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <functional>

ClaimParties PartiesOf(const std::optional<DivisionRow> &division, DivisionVariant variant)
{
    if (!division)
        return {};
    ClaimParties parties{division->FirstPart, division->SecondPart, division->FirstAddress, division->SecondAddress};
    if (variant == DivisionVariant::SecondPartWish) {
        std::swap(parties.claimant, parties.defendant);
        std::swap(parties.claimantAddress, parties.defendantAddress);
        parties.claimantGrid = Grid::Second;
    }
    return parties;
}

ClaimParties PartiesOf(const TBoard &board) { return PartiesOf(board.Parties(), board.variant()); }

QStringList PropertyLines(TBoard &board, const QString &currency, const QLocale &locale)
{
    return PropertyLines(board.Items(), currency, locale, board.dataModule().readAllItemDetails());
}

QStringList PropertyLines(const std::vector<PropertyItem> &items, const QString &currency, const QLocale &locale,
                          const QHash<QString, ItemDetails> &details)
{
    QStringList lines;
    for (const PropertyItem &item : items) {
        const bool debt = !item.ID.isEmpty() && details.value(item.ID).Kind == ItemKind::Debt;
        const std::optional<double> value = debt ? ShownValuation(ItemKind::Debt, item.Price) : item.Price;
        lines << item.Description + (debt ? QStringLiteral(", сумма долга ") : QStringLiteral(" стоимостью ")) +
                     (item.invalid & fieldPrice ? QString::fromUtf8(InvalidValueText)
                      : value                   ? PlainNumberText(*value, locale)
                                                : QString()) +
                     u' ' + currency;
    }
    return lines;
}

QString ClaimTemplatePath() { return ResourceFolder() + QStringLiteral("/tpl/isk.dot"); }

namespace {

void RequireTemplate(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw DolmiraError(Text("sMsgTemplateMissing").arg(QDir::toNativeSeparators(path)));
}

// How one office replaces text: every occurrence of `find` by the lines of a value, each
// line literally (the office parts them its own way, or as paragraphs where `paragraphs`
// asks for them); `asWord` asks for whole words where the office tells them apart.
using Replace = std::function<void(const QString &find, const QStringList &lines, bool asWord, bool paragraphs)>;

// Fills the placeholders in their order. They are first renamed to braced marks that occur in
// no value, so that a value holding the text of a placeholder (a description with
// "{property-list}" in it) is never replaced in a later step; braced like the placeholders,
// they match as whole words wherever the placeholders did. A list goes in as one replacement,
// so the time grows with the list, not with its square. Every line is a user's text as
// documents take it (DocumentText). When a step fails, the marks not yet filled become
// placeholders again before the error goes on.
void FillClaim(const Replace &replace, const ClaimCase &claim, const DocumentProgress &progress)
{
    const QList<ClaimField> fields = ClaimFields(claim);
    QString stamp;
    const auto occurs = [&fields](const QString &mark) {
        return std::any_of(fields.begin(), fields.end(), [&mark](const ClaimField &field) {
            return field.lines && std::any_of(field.lines->begin(), field.lines->end(),
                                              [&mark](const QString &v) { return v.contains(mark, Qt::CaseInsensitive); });
        });
    };
    do
        stamp = QStringLiteral("{dolmira-%1-").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    while (occurs(stamp));
    QStringList marks;
    QList<QStringList> texts;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        marks << stamp + QString::number(i, 36) + u'}';
        if (!fields[i].lines) {
            texts << QStringList{fields[i].placeholder};
            continue;
        }
        QStringList lines;
        lines.reserve(fields[i].lines->size());
        for (const QString &line : *fields[i].lines)
            lines << DocumentText(line);
        texts << lines;
    }
    qsizetype renamed = 0, filled = 0;
    const int steps = int(fields.size() * 2);
    const auto step = [&] {
        if (progress)
            progress(int(renamed + filled), steps);
    };
    try {
        step();
        for (; renamed < fields.size(); ++renamed, step())
            replace(fields[renamed].placeholder, {marks[renamed]}, true, false);
        // The marks are found wherever they are: a value filled just before may end in a
        // letter that joins the next mark into one word.
        for (; filled < marks.size(); ++filled, step())
            replace(marks[filled], texts[filled], false, fields[filled].paragraphs);
    } catch (...) {
        for (qsizetype i = filled; i < renamed; ++i) {
            try {
                replace(marks[i], {fields[i].placeholder}, false, false);
            } catch (...) {
                break; // the office is gone: nothing more can be put back
            }
        }
        throw;
    }
}

ClaimCase PartiesAndLines(const ClaimParties &parties, const QStringList &lines)
{
    ClaimCase claim;
    claim.parties = parties;
    claim.claimantGrid = parties.claimantGrid;
    claim.propertyLines = lines;
    claim.today = QDate::currentDate();
    return claim;
}

} // namespace

void CreateClaimInWord(const ClaimParties &parties, const QStringList &lines, const DocumentTarget &target)
{
    CreateClaimInWord(PartiesAndLines(parties, lines), target);
}

void CreateClaimInWriter(const ClaimParties &parties, const QStringList &lines, const DocumentTarget &target)
{
    CreateClaimInWriter(PartiesAndLines(parties, lines), target);
}

void CreateClaimInWord(const ClaimCase &claim, const DocumentTarget &target, const DocumentProgress &progress)
{
    const QString path = ClaimTemplatePath();
    RequireTemplate(path);
    TWord word;
    word.Create();
    word.NewDoc(path);
    // In Word's replacement text "^" starts a code ("^^" is a caret); "^l" breaks the line,
    // "^p" the paragraph.
    FillClaim(
        [&word](const QString &find, const QStringList &lines, bool, bool paragraphs) {
            QStringList literal;
            literal.reserve(lines.size());
            for (const QString &line : lines)
                literal << QString(line).replace(u'^', QLatin1String("^^"));
            word.FindAndReplace(find, literal.join(paragraphs ? QLatin1String("^p") : QLatin1String("^l")));
        },
        claim, progress);
    FinishInWord(word, target);
}

void CreateClaimInWriter(const ClaimCase &claim, const DocumentTarget &requested, const DocumentProgress &progress)
{
    const DocumentTarget target = WriterTargetFor(requested);
    const QString path = ClaimTemplatePath();
    RequireTemplate(path);
    CheckWordTemplate(path); // before the office sees it, as our Word engine reads it
    TOOWriter writer;
    ConnectWriter(writer);
    // A new, untitled document made from the template: saving it never overwrites the
    // template. A document that goes to a file is never shown.
    try {
        writer.OpenDocument(path, target.shown() ? TOpenOM{oomAsTemplate} : TOpenOM{oomAsTemplate, oomHidden}, ommNever);
        const WriterControllersLocked locked(writer);
        // A placeholder is renamed as a whole word; a value goes in as paragraphs, one a line.
        FillClaim(
            [&writer](const QString &find, const QStringList &lines, bool asWord, bool) {
                if (asWord)
                    writer.ReplaceAll(find, lines.join(QString()), TOpenRP{orpWholeWords});
                else
                    writer.ReplaceAllByParagraphs(find, lines);
            },
            claim, progress);
        // The claim's own dates, not the template's.
        writer.SetDocumentDates(QDateTime::currentDateTime());
        FinishInWriter(writer, target);
    } catch (...) {
        AbandonInWriter(writer, target);
        throw;
    }
    if (target.path != requested.path)
        TellWrittenInsteadOfShown(target.path);
}
