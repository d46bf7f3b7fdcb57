#include "documents/uClaimCase.h"

#include "config/uLocalization.h"

#include "documents/uClaim.h"
#include "documents/uCourtText.h"
#include "documents/uPadeg.h"
#include "documents/uStateDuty.h"

#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uCaseDetails.h"
#include "data/uPropertyQuery.h"

#include <QSet>

namespace {

// Where a detail is not set, the claim leaves a line to write it in by hand.
const QString Blank = QStringLiteral("____________");

QLatin1StringView partyOf(Grid grid) { return grid == Grid::Second ? CaseDetail::SecondPart : CaseDetail::FirstPart; }
Grid otherThan(Grid grid) { return grid == Grid::Second ? Grid::First : Grid::Second; }

QList<ClaimItem> itemsOf(const TPropertyQuery &section)
{
    QList<ClaimItem> items;
    for (const PropertyItem &row : section.rows())
        items.append({row.Description, row.invalid & fieldPrice ? std::nullopt : row.Price});
    return items;
}

} // namespace

QString ClaimCase::claimantDetail(QLatin1StringView field) const
{
    return details.value(CaseDetail::Of(partyOf(claimantGrid), field));
}

QString ClaimCase::defendantDetail(QLatin1StringView field) const
{
    return details.value(CaseDetail::Of(partyOf(otherThan(claimantGrid)), field));
}

QString CourtItemLine(const ClaimItem &item, const QString &currency, const QString &dash)
{
    const QString unit = IsRubles(currency) ? QStringLiteral("руб.") : currency;
    if (!dash.isEmpty())
        return item.description + QChar(0x00A0) + dash.trimmed() + u' ' +
               (item.value ? CourtAmountText(*item.value, unit) : QStringLiteral("стоимость не указана"));
    return item.value ? item.description + QStringLiteral(" стоимостью ") + CourtAmountText(*item.value, unit)
                      : item.description + QStringLiteral(", стоимость не указана");
}

std::optional<double> TypedClaimValue(const QMap<QString, QString> &details)
{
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
    claim.propertyLines = PropertyLines(items, currency);
    claim.details = details;
    claim.currency = currency;
    claim.today = today;
    claim.figures = ClaimFiguresOf(board, currency, TypedClaimValue(details),
                                   details.value(CaseDetail::ClaimValueBasis) == CaseDetail::BasisClaimed);
    claim.claimantGrid = claim.figures->claimant;
    claim.claimantItems = itemsOf(board.WholeSection(claim.claimantGrid));
    claim.defendantItems = itemsOf(board.WholeSection(otherThan(claim.claimantGrid)));
    // What neither party's section holds stays out of the claim: an item without the
    // variant's wish, and one whose wish is a code another tool wrote.
    QSet<ItemKey> placed;
    for (Grid grid : {Grid::First, Grid::Second})
        for (const SectionEntry &entry : board.Section(grid).entries())
            placed.insert(entry.rowid);
    for (const PropertyItem &item : items) {
        claim.allItems.append({item.Description, item.invalid & fieldPrice ? std::nullopt : item.Price});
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
    return PartyNameForm(claim, otherThan(claim.claimantGrid), padeg);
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

namespace {

// The sentence on the limitation period, after a divorce; it starts with a blank, following
// the sentence before it in the same paragraph.
QString limitationSentence(const ClaimCase &claim)
{
    const QString period = QStringLiteral(" Трёхлетний срок исковой давности, установленный пунктом 7 статьи 38 Семейного "
                                          "кодекса Российской Федерации для требований о разделе общего имущества "
                                          "супругов, брак которых расторгнут, исчисляется не со дня расторжения брака, а "
                                          "со дня, когда истец узнал или должен был узнать о нарушении своего права "
                                          "(пункт 19 постановления Пленума Верховного Суда Российской Федерации от "
                                          "05.11.1998 № 15). ");
    const ClaimLimitation limitation = LimitationOf(claim);
    const QString learned = CourtDateText(claim.details.value(CaseDetail::ViolationDate).trimmed());
    switch (limitation.state) {
    case Limitation::NotRunning: return {};
    case Limitation::SinceDivorce:
        return period + QStringLiteral("Со дня расторжения брака три года не истекли, поэтому срок исковой давности "
                                       "истцом не пропущен.");
    case Limitation::Running:
        return period + QStringLiteral("О нарушении своего права истец узнал %1, три года с этого дня не истекли, "
                                       "поэтому срок исковой давности истцом не пропущен.")
                            .arg(learned);
    case Limitation::Expired:
    case Limitation::Unknown: break;
    }
    // What the dates do not settle is the lawyer's to write in.
    return period + QStringLiteral("О нарушении своего права истец узнал %1, поэтому срок исковой давности истцом "
                                   "не пропущен.")
                        .arg(Blank);
}

} // namespace

const QStringList &ClaimPlaceholders()
{
    static const QStringList placeholders{
        // Every template's seven.
        "{claimant}", "{defendant}", "{claimant-5}", "{defendant-5}", "{claimant-adr}", "{defendant-adr}",
        "{property-list}",
        // The court and the parties' particulars.
        "{court}", "{court-adr}", "{claimant-birth}", "{claimant-birthplace}", "{claimant-id}", "{claimant-phone}",
        "{claimant-email}", "{defendant-birth}", "{defendant-birthplace}", "{defendant-id}", "{defendant-phone}",
        "{defendant-email}",
        // The marriage.
        "{marriage-date}", "{marriage-registry}", "{marriage-record}", "{divorce-date}", "{divorce-by}",
        "{divorce-certificate}", "{separation-date}", "{marriage-status}", "{limitation}",
        // The representative.
        "{representative}", "{representative-adr}", "{representative-authority}", "{representative-block}",
        // The division and the money.
        "{claimant-items}", "{defendant-items}", "{claimant-sum}", "{defendant-sum}", "{total-sum}",
        "{compensation}", "{payer}", "{payee}", "{payer-2}", "{payee-2}", "{payer-3}", "{payee-3}",
        "{compensation-request}", "{costs-request}", "{claim-value}", "{duty}", "{today}",
        // The shipped template's wording that follows the case.
        "{ownership-requests}", "{compensation-clause}", "{claim-value-sentence}", "{calc-captions}", "{calc-figures}",
        "{attachments}", "{calculation-heading}", "{signature}", "{court-property-list}"};
    return placeholders;
}

namespace {
QList<ClaimField> fieldsOf(const ClaimCase &claim);
}

QList<ClaimField> ClaimFields(const ClaimCase &claim)
{
    // A number sign keeps its number on its line, in every text the claim writes but the seven
    // of every template, which go in as the user typed them.
    QList<ClaimField> fields = fieldsOf(claim);
    for (qsizetype i = 7; i < fields.size(); ++i)
        if (ClaimField &field = fields[i]; field.lines)
            for (QString &line : *field.lines)
                line.replace(QStringLiteral("№ "), QStringLiteral("№\u00A0"));
    return fields;
}

namespace {

QList<ClaimField> fieldsOf(const ClaimCase &claim)
{
    const ClaimParties &parties = claim.parties;
    const auto detail = [&claim](QLatin1StringView key) { return claim.details.value(key).trimmed(); };
    const auto orBlank = [](const QString &text) { return text.isEmpty() ? Blank : text; };
    const auto date = [&](const QString &iso) { return iso.isEmpty() ? Blank : CourtDateText(iso); };
    const auto money = [&claim](double amount) {
        return CourtAmountText(amount, IsRubles(claim.currency) ? QStringLiteral("руб.") : claim.currency);
    };
    const QString today = claim.today.isValid() ? CourtDateText(claim.today.toString(Qt::ISODate)) : Blank;
    // An amount that ends a sentence: "руб." closes it already.
    const auto sentence = [](const QString &text) { return text.endsWith(u'.') ? text : text + u'.'; };
    const auto line = [](const QString &text) { return std::optional<QStringList>(QStringList{text}); };

    QList<ClaimField> fields;
    const QStringList &names = ClaimPlaceholders();
    const auto add = [&](const std::optional<QStringList> &lines) { fields.append({names[fields.size()], lines}); };

    add(line(parties.claimant));
    add(line(parties.defendant));
    add(line(ClaimantNameForm(claim, 5)));
    add(line(DefendantNameForm(claim, 5)));
    add(line(parties.claimantAddress));
    add(line(parties.defendantAddress));
    // Nothing to list: the placeholder stays.
    add(claim.propertyLines.isEmpty() ? std::nullopt : std::optional(claim.propertyLines));

    add(line(orBlank(detail(CaseDetail::Court))));
    add(line(orBlank(detail(CaseDetail::CourtAddress))));
    for (const auto &of : {&ClaimCase::claimantDetail, &ClaimCase::defendantDetail}) {
        add(line(date((claim.*of)(CaseDetail::BirthDate).trimmed())));
        for (QLatin1StringView field : {CaseDetail::BirthPlace, CaseDetail::Identifier, CaseDetail::Phone, CaseDetail::Email})
            add(line(orBlank((claim.*of)(field).trimmed())));
    }

    const QString divorce = detail(CaseDetail::DivorceDate);
    add(line(date(detail(CaseDetail::MarriageDate))));
    add(line(orBlank(detail(CaseDetail::MarriageRegistry))));
    add(line(orBlank(detail(CaseDetail::MarriageRecord))));
    add(line(date(divorce)));
    add(line(orBlank(detail(CaseDetail::DivorceBy))));
    add(line(orBlank(detail(CaseDetail::DivorceCertificate))));
    add(line(date(detail(CaseDetail::SeparationDate))));
    if (divorce.isEmpty())
        add(line(QStringLiteral("Брак между сторонами не расторгнут. Согласно пункту 1 статьи 38 Семейного кодекса "
                                "Российской Федерации раздел общего имущества супругов может быть произведён "
                                "и в период брака.")));
    else
        add(line(QStringLiteral("Брак между сторонами расторгнут %1 (%2), что подтверждается свидетельством "
                                "о расторжении брака %3.")
                     .arg(date(divorce), orBlank(detail(CaseDetail::DivorceBy)),
                          orBlank(detail(CaseDetail::DivorceCertificate)))));
    add(line(limitationSentence(claim)));

    const QString representative = detail(CaseDetail::Representative);
    add(line(orBlank(representative)));
    add(line(orBlank(detail(CaseDetail::RepresentativeAddress))));
    add(line(orBlank(detail(CaseDetail::RepresentativeAuthority))));
    // The block starts on a line of its own after an empty one, so that it can follow the
    // claimant's particulars in the same paragraph and leave nothing when there is none.
    if (representative.isEmpty())
        add(line(QString()));
    else
        add(QStringList{QString(), QString(), QStringLiteral("Представитель истца: ") + representative,
                        QStringLiteral("адрес: ") + orBlank(detail(CaseDetail::RepresentativeAddress)),
                        QStringLiteral("полномочия: ") + orBlank(detail(CaseDetail::RepresentativeAuthority))});

    // What follows the representative: the attachments, the heading of the calculation (one of
    // them) and the signature.
    const bool divorced = !divorce.isEmpty();
    QStringList attachments{QStringLiteral("Документ об уплате государственной пошлины."),
                            QStringLiteral("Копия свидетельства о заключении брака.")};
    if (divorced)
        attachments << QStringLiteral("Копия свидетельства о расторжении брака или решения суда о расторжении брака.");
    attachments << QStringLiteral("Копии правоустанавливающих документов на имущество.")
                << QStringLiteral("Документы об оценке стоимости имущества.");
    const qsizetype calculationNumber = attachments.size() + 1;
    attachments << QStringLiteral("Расчёт цены иска (приложение № %1).").arg(calculationNumber);
    if (!representative.isEmpty())
        attachments << QStringLiteral("Документ, удостоверяющий полномочия представителя: %1.")
                           .arg(orBlank(detail(CaseDetail::RepresentativeAuthority)));
    attachments << QStringLiteral("Документ о направлении ответчику копии искового заявления и приложенных к нему "
                                  "документов.");
    for (qsizetype i = 0; i < attachments.size(); ++i)
        attachments[i] = QStringLiteral("%1. ").arg(i + 1) + attachments[i];
    const QString calculationHeading = QStringLiteral("Приложение № %1 к исковому заявлению").arg(calculationNumber);
    const QString signatureLine = QStringLiteral("____________________ / %1 /");
    const QStringList signature =
        representative.isEmpty()
            ? QStringList{QStringLiteral("Истец ") + signatureLine.arg(orBlank(parties.claimant))}
            : QStringList{QStringLiteral("Представитель истца %1 (%2)")
                              .arg(parties.claimant.trimmed().isEmpty() ? Blank : ClaimantNameForm(claim, 2),
                                   orBlank(detail(CaseDetail::RepresentativeAuthority))),
                          signatureLine.arg(representative)};
    const auto courtLines = [&claim]() -> std::optional<QStringList> {
        if (claim.allItems.isEmpty())
            return claim.propertyLines.isEmpty() ? std::nullopt : std::optional(claim.propertyLines);
        QStringList lines;
        for (const ClaimItem &item : claim.allItems)
            lines << CourtItemLine(item, claim.currency);
        return lines;
    };

    if (!claim.figures) {
        // A claim of parties and lines only: the figures are the lawyer's to write in.
        while (fields.size() < names.size())
            add(line(Blank));
        const auto set = [&fields](const char *placeholder, const QStringList &lines) {
            for (ClaimField &field : fields)
                if (field.placeholder == QLatin1String(placeholder))
                    field.lines = lines;
        };
        set("{today}", {today});
        set("{ownership-requests}",
            {QStringLiteral("3. Признать за %1 право собственности на следующее имущество: %2")
                 .arg(ClaimantNameForm(claim, 5), Blank),
             QStringLiteral("Признать за %1 право собственности на следующее имущество: %2")
                 .arg(DefendantNameForm(claim, 5), Blank)});
        set("{compensation-clause}", {QString()});
        set("{attachments}", attachments);
        set("{calculation-heading}", {calculationHeading});
        set("{signature}", signature);
        if (const std::optional<QStringList> lines = courtLines())
            set("{court-property-list}", *lines);
        else
            fields.last().lines = std::nullopt;
        return fields;
    }

    const auto itemLines = [&money](const QList<ClaimItem> &items) {
        QStringList lines;
        for (const ClaimItem &item : items)
            lines << item.description + QStringLiteral("\u00A0— ") +
                         (item.value ? money(*item.value) : QStringLiteral("стоимость не указана"));
        if (lines.isEmpty())
            lines << QStringLiteral("имущество не передаётся");
        return lines;
    };
    add(itemLines(claim.claimantItems));
    add(itemLines(claim.defendantItems));

    const ClaimFigures &figures = *claim.figures;
    const GridTotal &claimantTotal = claim.claimantGrid == Grid::First ? figures.first : figures.second;
    const GridTotal &defendantTotal = claim.claimantGrid == Grid::First ? figures.second : figures.first;
    add(line(money(claimantTotal.sum)));
    add(line(money(defendantTotal.sum)));
    add(line(money(figures.first.sum + figures.second.sum)));

    const bool claimantPays = figures.compensation.payer == claim.claimantGrid;
    const QString payer = claimantPays ? parties.claimant : parties.defendant;
    const QString payee = claimantPays ? parties.defendant : parties.claimant;
    add(line(money(figures.compensation.amount)));
    add(line(payer));
    add(line(payee));
    const Grid payerGrid = claimantPays ? claim.claimantGrid : otherThan(claim.claimantGrid);
    const Grid payeeGrid = otherThan(payerGrid);
    const QString payer2 = PartyNameForm(claim, payerGrid, 2), payee2 = PartyNameForm(claim, payeeGrid, 2);
    const QString payer3 = PartyNameForm(claim, payerGrid, 3);
    add(line(payer2));
    add(line(payee2));
    add(line(payer3));
    add(line(PartyNameForm(claim, payeeGrid, 3)));

    // The money requests follow the three requests on the property; without a payment the
    // costs are the fourth.
    const bool payment = figures.compensation.due();
    if (payment)
        add(QStringList{QStringLiteral("4. Взыскать %1 в пользу %2 денежную компенсацию превышения стоимости "
                                       "передаваемого %3 имущества над причитающейся долей в размере %4")
                            .arg(WithPreposition(QStringLiteral("с"), payer2), payee2, payer3,
                                 sentence(money(figures.compensation.amount))),
                        QString()});
    else
        add(line(QString()));
    const QString duty = figures.duty ? CourtRublesText(*figures.duty) : Blank + QStringLiteral(" руб.");
    add(line(QStringLiteral("%1. Взыскать с ответчика в пользу истца расходы по уплате государственной пошлины "
                            "в размере %2")
                 .arg(payment ? 5 : 4)
                 .arg(sentence(duty))));
    add(line(money(figures.claimValue)));
    add(line(duty));
    add(line(today));

    // Request 3: the property each party receives, claimant first; a party who receives
    // nothing has no request.
    QStringList ownership;
    for (const auto &[items, form] : {std::pair{&claim.claimantItems, ClaimantNameForm(claim, 5)},
                                      std::pair{&claim.defendantItems, DefendantNameForm(claim, 5)}}) {
        if (items->isEmpty())
            continue;
        ownership << (ownership.isEmpty() ? QStringLiteral("3. ") : QString()) +
                         QStringLiteral("Признать за %1 право собственности на следующее имущество:").arg(form);
        for (qsizetype i = 0; i < items->size(); ++i)
        {
            const QString text = QStringLiteral("– ") + CourtItemLine((*items)[i], claim.currency, QStringLiteral(" — "));
            ownership << (i + 1 < items->size() ? text + u';' : sentence(text));
        }
    }
    if (ownership.isEmpty())
        ownership << QStringLiteral("3. ") + Blank;
    add(ownership);

    const QString calculationReference = QStringLiteral(" (расчёт цены иска\u00A0— приложение № %1)").arg(calculationNumber);
    add(line(payment ? QStringLiteral("; разница в стоимости возмещается денежной компенсацией в размере %1, которую "
                                      "%2")
                               .arg(money(figures.compensation.amount),
                                    claimantPays ? QStringLiteral("истец выплачивает ответчику")
                                                 : QStringLiteral("истец просит взыскать с ответчика")) +
                           calculationReference
                     : calculationReference));

    const QString article = QStringLiteral("по подпункту 2 пункта 1 статьи 91 Гражданского процессуального кодекса "
                                           "Российской Федерации");
    if (figures.claimValueTyped)
        add(line(QStringLiteral("Цена иска определена истцом и составляет %1 (доля истца в общем имуществе, половина "
                                "общей стоимости имущества, подлежащего разделу,\u00A0— %2)")
                     .arg(money(figures.claimValue), money(figures.share))));
    else if (figures.byClaimed)
        add(line(QStringLiteral("Цена иска определена %1 как стоимость имущества, которое истец просит передать ему, "
                                "и составляет %2 (доля истца в общем имуществе\u00A0— %3)")
                     .arg(article, money(figures.claimValue), money(figures.share))));
    else
        add(line(QStringLiteral("Цена иска определена %1 как стоимость доли истца в общем имуществе (половина общей "
                                "стоимости имущества, подлежащего разделу) и составляет %2")
                     .arg(article, money(figures.claimValue))));

    QStringList captions, amounts;
    if (figures.claimValueTyped)
        captions << QStringLiteral("Цена иска, определённая истцом");
    else if (figures.byClaimed)
        captions << QStringLiteral("Цена иска: стоимость имущества, передаваемого истцу");
    else
        captions << QStringLiteral("Цена иска: доля истца, половина общей стоимости");
    amounts << money(figures.claimValue);
    if (figures.claimValueTyped || figures.byClaimed) {
        captions << QStringLiteral("Доля истца, половина общей стоимости");
        amounts << money(figures.share);
    }
    if (payment) {
        captions << (claimantPays ? QStringLiteral("Денежная компенсация; её выплачивает истец")
                                  : QStringLiteral("Денежная компенсация; её выплачивает ответчик"));
        amounts << money(figures.compensation.amount);
    }
    captions << QStringLiteral("Государственная пошлина (пп. 1 п. 1 ст. 333.19 НК РФ)");
    amounts << duty;
    add(captions);
    add(amounts);

    add(attachments);
    add(line(calculationHeading));
    add(signature);
    add(courtLines());
    return fields;
}

} // namespace
