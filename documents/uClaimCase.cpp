#include "documents/uClaimCase.h"

#include "config/uLocalization.h"

#include "documents/uClaim.h"
#include "documents/uCourtText.h"
#include "documents/uPadeg.h"
#include "documents/uStateDuty.h"

#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uCaseDetails.h"
#include "data/dmCon.h"
#include "data/uPropertyQuery.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// The party's share of ownership of an item the board shows divided in shares.
std::optional<Share> shareOf(const TBoard &board, Grid grid, ItemKey item)
{
    const std::optional<Share> share = board.ShareOfItem(item);
    if (!share)
        return std::nullopt;
    return grid == Grid::First ? *share : share->rest();
}

QLatin1StringView partyOf(Grid grid) { return grid == Grid::Second ? CaseDetail::SecondPart : CaseDetail::FirstPart; }

// An item of `property` as the claim takes it: a debt's valuation, stored as a negative
// number, is the sum owed; an item divided in shares of ownership has the party's `share`.
ClaimItem claimItemOf(const PropertyItem &row, const QHash<QString, ItemDetails> &details,
                      std::optional<Share> share = std::nullopt)
{
    ClaimItem item{row.Description, row.invalid & fieldPrice ? std::nullopt : row.Price, details.value(row.ID), share};
    if (item.isDebt() && item.value)
        item.value = -*item.value;
    return item;
}

QList<ClaimItem> itemsOf(const TBoard &board, Grid grid, const QHash<QString, ItemDetails> &details)
{
    QList<ClaimItem> items;
    for (const PropertyItem &row : board.WholeSection(grid).rows())
        items.append(claimItemOf(row, details, shareOf(board, grid, row.rowid)));
    return items;
}

// A cadastral number alone, as the register writes it: "69:40:0100123:456".
bool isCadastralNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{2}:\\d{2}:\\d{6,7}:\\d+$"));
    return pattern.match(text).hasMatch();
}

// A VIN alone: 17 Latin capitals (no I, O or Q) and digits, with at least one of each.
bool isVin(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(?=.*\\d)(?=.*[A-Z])[A-HJ-NPR-Z0-9]{17}$"));
    return pattern.match(text).hasMatch();
}

// The identifier as the claim writes it: what the lawyer typed, with "кадастровый номер" or
// "VIN" before a first word that is only one of them.
QString identifierText(const QString &typed)
{
    const QString identifier = typed.simplified();
    const QString first = identifier.section(u' ', 0, 0).remove(QRegularExpression(QStringLiteral("[,;]$")));
    if (isCadastralNumber(first))
        return QStringLiteral("кадастровый номер ") + identifier;
    if (isVin(first))
        return QStringLiteral("VIN ") + identifier;
    return identifier;
}

} // namespace

// A detail that is not set comes back as an empty string; the text is not trimmed here, so callers
// trim it before testing for emptiness.
QString ClaimCase::claimantDetail(QLatin1StringView field) const
{
    return details.value(CaseDetail::Of(partyOf(claimantGrid), field));
}

QString ClaimCase::defendantDetail(QLatin1StringView field) const
{
    return details.value(CaseDetail::Of(partyOf(OtherParty(claimantGrid)), field));
}

QString ClaimItemName(const ClaimItem &item)
{
    QStringList parts{item.description.trimmed()};
    const QString identifier = identifierText(item.details.Identifier);
    const QString document = item.details.TitleDocument.simplified();
    // A debt's contract often holds its number, the identifier: it is named once.
    if (!identifier.isEmpty() && !(item.isDebt() && document.contains(identifier, Qt::CaseInsensitive)))
        parts << identifier;
    if (item.isDebt()) {
        if (!document.isEmpty())
            parts << document;
        // The contract's date, where its document does not say it.
        if (const QString date = CourtDateText(item.details.Acquired.trimmed()); !date.isEmpty() && !document.contains(date))
            parts << QStringLiteral("дата договора ") + date;
        if (const QString creditor = item.details.Creditor.simplified(); !creditor.isEmpty())
            parts << QStringLiteral("кредитор ") + creditor;
    }
    return parts.join(QStringLiteral(", "));
}

QString CourtItemLine(const ClaimItem &item, const QString &currency, const QString &dash)
{
    const QString unit = ClaimCurrency(currency);
    const QString name = ClaimItemName(item);
    // A debt's value is what is owed; nobody owns it.
    const QString valued = item.isDebt() ? QStringLiteral("сумма долга ") : QString();
    const QString none = item.isDebt() ? QStringLiteral("сумма долга не указана") : QStringLiteral("стоимость не указана");
    if (!dash.isEmpty())
        return name + QChar(0x00A0) + dash.trimmed() + u' ' + (item.value ? valued + CourtAmountText(*item.value, unit) : none);
    if (!item.value)
        return name + QStringLiteral(", ") + none;
    if (item.isDebt())
        return name + QStringLiteral(", ") + valued + CourtAmountText(*item.value, unit);
    // The particulars after the description are set off by commas on both sides.
    return name + (name == item.description.trimmed() ? QStringLiteral(" стоимостью ") : QStringLiteral(", стоимостью ")) +
           CourtAmountText(*item.value, unit);
}

std::optional<double> TypedClaimValue(const QMap<QString, QString> &details)
{
    // Blank text means nothing was typed and never reaches the parser. Without a value
    // ClaimFiguresOf falls back to half the sum of the two sections.
    const QString text = details.value(CaseDetail::ClaimValue).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return AmountFromText(text.toStdString());
}

ClaimCase ClaimCaseOf(TBoard &board, const QMap<QString, QString> &details, const QString &currency, const QDate &today)
{
    ClaimCase claim;
    claim.parties = PartiesOf(board);
    // Every item is read once: for the property list and for what stays out of the division.
    const std::vector<PropertyItem> items = board.Items();
    TconDm &dm = board.dataModule();
    const QHash<QString, ItemDetails> particulars = dm.readAllItemDetails();
    claim.propertyLines = PropertyLines(items, currency, QLocale(), particulars);
    claim.details = details;
    claim.currency = currency;
    claim.today = today;
    claim.figures = ClaimFiguresOf(board, currency, TypedClaimValue(details),
                                   details.value(CaseDetail::ClaimValueBasis) == CaseDetail::BasisClaimed);
    claim.claimantGrid = claim.figures->claimant;
    claim.claimantItems = itemsOf(board, claim.claimantGrid, particulars);
    claim.defendantItems = itemsOf(board, OtherParty(claim.claimantGrid), particulars);
    for (const OwnItem &own : dm.readOwnProperty())
        claim.ownItems.append({own.item.Description, std::nullopt, own.details});
    // What neither party's section holds stays out of the claim: an item without the
    // variant's wish, and one whose wish is a code another tool wrote.
    QSet<ItemKey> placed;
    for (Grid grid : {Grid::First, Grid::Second})
        for (const SectionEntry &entry : board.Section(grid).entries())
            placed.insert(entry.rowid);
    for (const PropertyItem &item : items) {
        claim.allItems.append(claimItemOf(item, particulars));
        if (!placed.contains(item.rowid))
            claim.unallocated << item.Description;
        if (!item.Price || item.invalid & fieldPrice)
            claim.unpriced << item.Description;
    }
    return claim;
}

const QList<NameCase> &ClaimNameCases()
{
    static const QList<NameCase> cases{
        {2, CaseDetail::Genitive}, {3, CaseDetail::Dative}, {5, CaseDetail::Instrumental}};
    return cases;
}

QString DeclinedPartyName(const QString &name, Grid grid, int padeg)
{
    return DeclineFullName(name, padeg, grid == Grid::Second ? NameSex::Female : NameSex::Male);
}

QString PartyNameForm(const ClaimCase &claim, Grid grid, int padeg)
{
    const QString &name = grid == claim.claimantGrid ? claim.parties.claimant : claim.parties.defendant;
    for (const NameCase &nameCase : ClaimNameCases())
        if (nameCase.padeg == padeg) {
            const QString corrected = claim.details.value(CaseDetail::Of(partyOf(grid), nameCase.field)).trimmed();
            return corrected.isEmpty() ? DeclinedPartyName(name, grid, padeg) : corrected;
        }
    return padeg == 1 ? name : DeclinedPartyName(name, grid, padeg);
}

QString ClaimantNameForm(const ClaimCase &claim, int padeg) { return PartyNameForm(claim, claim.claimantGrid, padeg); }

QString DefendantNameForm(const ClaimCase &claim, int padeg)
{
    return PartyNameForm(claim, OtherParty(claim.claimantGrid), padeg);
}

ClaimLimitation LimitationOf(const ClaimCase &claim)
{
    const QString divorce = claim.details.value(CaseDetail::DivorceDate).trimmed();
    const QDate divorced = QDate::fromString(divorce, Qt::ISODate);
    if (divorce.isEmpty())
        return {Limitation::NotRunning, {}};
    const QDate learned = QDate::fromString(claim.details.value(CaseDetail::ViolationDate).trimmed(), Qt::ISODate);
    const QDate today = claim.today.isValid() ? claim.today : QDate::currentDate();
    // The period runs from the day the claimant learned of the violation; without that day,
    // from the divorce at the earliest, which settles it only while three years have not passed.
    if (learned.isValid()) {
        const QDate ends = learned.addYears(3);
        return {today <= ends ? Limitation::Running : Limitation::Expired, ends};
    }
    if (divorced.isValid() && today <= divorced.addYears(3))
        return {Limitation::SinceDivorce, divorced.addYears(3)};
    return {Limitation::Unknown, {}};
}

QStringList ClaimWarnings(const ClaimCase &claim)
{
    QStringList warnings;
    // A long list names the first items and counts the rest, so that a question stays on screen.
    constexpr qsizetype Named = 10;
    const auto quoted = [](const QStringList &names) {
        QStringList list;
        for (const QString &name : names.mid(0, Named))
            list << u'«' + name + u'»';
        if (names.size() > Named)
            list << Text("sMoreItems").arg(names.size() - Named);
        return list.join(QStringLiteral(", "));
    };
    if (claim.parties.claimant.trimmed().isEmpty())
        warnings << Text("sWarnNoClaimant");
    if (claim.parties.defendant.trimmed().isEmpty())
        warnings << Text("sWarnNoDefendant");
    if (!claim.unallocated.isEmpty())
        warnings << Text("sWarnUnallocated").arg(quoted(claim.unallocated));
    if (!claim.unpriced.isEmpty())
        warnings << Text("sWarnUnpriced").arg(quoted(claim.unpriced));
    QStringList missing;
    if (claim.claimantDetail(CaseDetail::BirthDate).trimmed().isEmpty())
        missing << Text("sDetailClaimantBirthDate");
    if (claim.claimantDetail(CaseDetail::BirthPlace).trimmed().isEmpty())
        missing << Text("sDetailClaimantBirthPlace");
    if (claim.claimantDetail(CaseDetail::Identifier).trimmed().isEmpty())
        missing << Text("sDetailClaimantIdentifier");
    if (claim.parties.claimantAddress.trimmed().isEmpty())
        missing << Text("sDetailClaimantAddress");
    if (claim.details.value(CaseDetail::Court).trimmed().isEmpty())
        missing << Text("sDetailCourt");
    if (!missing.isEmpty())
        warnings << Text("sWarnMissingDetails").arg(missing.join(QStringLiteral(", ")));
    if (claim.figures && !claim.figures->duty)
        warnings << Text("sWarnNotRubles").arg(claim.currency);
    if (claim.figures && claim.figures->duty && claim.figures->claimValue <= JusticeOfThePeaceLimit)
        warnings << Text("sWarnJusticeOfThePeace");
    // Until the lawyer chooses what the claim value is, a claim whose two readings give
    // different duties says so.
    if (claim.figures && !claim.figures->claimValueTyped && claim.figures->shareDuty != claim.figures->claimedDuty &&
        claim.details.value(CaseDetail::ClaimValueBasis).trimmed().isEmpty())
        warnings << Text("sWarnValueByShare")
                        .arg(CourtAmountText(claim.figures->share), CourtAmountText(claim.figures->claimed));
    switch (LimitationOf(claim).state) {
    case Limitation::Expired:
        warnings << Text("sWarnLimitationExpired").arg(CourtDateText(LimitationOf(claim).ends.toString(Qt::ISODate)));
        break;
    case Limitation::Unknown: warnings << Text("sWarnLimitationUnknown"); break;
    default: break;
    }
    return warnings;
}

