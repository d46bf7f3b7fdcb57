#include "documents/uClaimFields.h"

#include "config/uLocalization.h"

#include "documents/uClaimShares.h"
#include "documents/uCourtText.h"
#include "documents/uStateDuty.h"

#include "data/uAmount.h"
#include "data/uBoard.h"
#include "data/uCaseDetails.h"

#include <QSet>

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
                        .arg(ClaimBlank);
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
        "{attachments}", "{calculation-heading}", "{signature}", "{court-property-list}",
        // Common debts, own property and the calculation's figures with debts.
        "{common-debts}", "{own-property}", "{debts-request}", "{division-sums}", "{calc-items-heading}",
        "{claimant-figures}", "{defendant-figures}", "{total-captions}", "{total-figures}", "{calculation-note}",
        // The spouses' shares: how the claimant proposes to divide, the grounds, request 1.
        "{shares-clause}", "{shares-grounds}", "{shares-request}"};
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
    // The statements on debts and own property are paragraphs of the claim's text.
    for (ClaimField &field : fields)
        if (field.placeholder == QLatin1String("{common-debts}") || field.placeholder == QLatin1String("{own-property}"))
            field.paragraphs = true;
    return fields;
}

namespace {

QString claimMoney(const ClaimCase &claim, double amount)
{
    return CourtAmountText(amount, ClaimCurrency(claim.currency));
}

QList<ClaimItem> propertyOf(const QList<ClaimItem> &items)
{
    QList<ClaimItem> property;
    for (const ClaimItem &item : items)
        if (!item.isDebt())
            property << item;
    return property;
}

QList<ClaimItem> debtsOf(const QList<ClaimItem> &items)
{
    QList<ClaimItem> debts;
    for (const ClaimItem &item : items)
        if (item.isDebt())
            debts << item;
    return debts;
}

// A text that ends a sentence: an amount in "руб." closes it already.
QString closed(const QString &text) { return text.endsWith(u'.') ? text : text + u'.'; }

// Lines of a list, each after a dash: ";" ends each but the last, which ends the sentence
// (`last`) or goes on with a ";".
QStringList dashedLines(const QStringList &texts, bool last = true)
{
    QStringList lines;
    for (qsizetype i = 0; i < texts.size(); ++i)
        lines << QStringLiteral("– ") + (i + 1 < texts.size() || !last ? texts[i] + u';' : closed(texts[i]));
    return lines;
}

// A form of the name of the party whose section is `grid`, or a blank where the name is not given.
QString partyFormOrBlank(const ClaimCase &claim, Grid grid, int padeg)
{
    const QString &name = grid == claim.claimantGrid ? claim.parties.claimant : claim.parties.defendant;
    return name.trimmed().isEmpty() ? ClaimBlank : PartyNameForm(claim, grid, padeg);
}

// The common debts among the facts, after the property acquired: the debts, their sums and the
// rule that distributes them. Paragraphs that follow the text before the placeholder; nothing
// without debts.
QStringList commonDebtsStatement(const ClaimCase &claim)
{
    const QList<ClaimItem> debts = debtsOf(claim.allItems);
    if (debts.isEmpty())
        return {QString()};
    QStringList texts;
    for (const ClaimItem &debt : debts)
        texts << CourtItemLine(debt, claim.currency);
    return QStringList{QString(),
                       QStringLiteral("В период брака супругами в интересах семьи приняты также обязательства, "
                                      "которые являются их общими долгами:")} +
           dashedLines(texts) +
           QStringList{QStringLiteral("Согласно пункту 3 статьи 39 Семейного кодекса Российской Федерации общие долги "
                                      "супругов при разделе общего имущества супругов распределяются между супругами "
                                      "пропорционально присуждённым им долям.")};
}

// One item of a spouse's own property: whose it is, in the genitive, and why, with the date it
// was acquired and its document.
QString ownItemLine(const ClaimCase &claim, const ClaimItem &item)
{
    const Grid owner = item.details.Kind == ItemKind::SecondPartOwn ? Grid::Second : Grid::First;
    QStringList grounds;
    if (const QString because = item.details.OwnBecause.simplified(); !because.isEmpty())
        grounds << because;
    if (const QString acquired = item.details.Acquired.trimmed(); !acquired.isEmpty())
        grounds << QStringLiteral("дата приобретения ") + CourtDateText(acquired);
    if (const QString document = item.details.TitleDocument.simplified(); !document.isEmpty())
        grounds << document;
    return ClaimItemName(item) + QStringLiteral("\u00A0— собственность ") + partyFormOrBlank(claim, owner, 2) +
           (grounds.isEmpty() ? QString() : QStringLiteral(" (") + grounds.join(QStringLiteral("; ")) + u')');
}

// Each spouse's own property, which is not divided, and why. Paragraphs that follow the text
// before the placeholder; nothing without own property.
QStringList ownPropertyStatement(const ClaimCase &claim)
{
    if (claim.ownItems.isEmpty())
        return {QString()};
    QStringList texts;
    for (const ClaimItem &item : claim.ownItems)
        texts << ownItemLine(claim, item);
    return QStringList{QString(),
                       QStringLiteral("Имущество, принадлежавшее каждому из супругов до вступления в брак, а также "
                                      "имущество, полученное одним из супругов во время брака в дар, в порядке "
                                      "наследования или по иным безвозмездным сделкам, является его собственностью "
                                      "(пункт 1 статьи 36 Семейного кодекса Российской Федерации). Такое имущество "
                                      "общим имуществом супругов не является, разделу не подлежит и в требования "
                                      "истца не включено:")} +
           dashedLines(texts);
}

// The request on the common debts each party is given, numbered `number`: recognised as the
// spouses' common debts and distributed by the shares of the division, each left to the party
// the division gives it to. It follows request 3 on a line of its own; nothing without debts.
QStringList debtsRequest(const ClaimCase &claim, int number)
{
    const QList<ClaimItem> claimants = debtsOf(claim.claimantItems), defendants = debtsOf(claim.defendantItems);
    if (claimants.isEmpty() && defendants.isEmpty())
        return {QString()};
    QStringList lines{QString(), QStringLiteral("%1. Признать общими долгами супругов следующие обязательства и "
                                                "распределить их между сторонами пропорционально присуждённым долям, "
                                                "%2 (пункт 3 статьи 39 Семейного кодекса Российской Федерации), учтя их "
                                                "при разделе общего имущества и оставив их исполнение:")
                                     .arg(number)
                                     .arg(DivisionSharesText(int(ClaimantShare(claim).numerator),
                                                             int(ClaimantShare(claim).denominator)))};
    for (const auto &[debts, grid] : {std::pair{&claimants, claim.claimantGrid},
                                      std::pair{&defendants, OtherParty(claim.claimantGrid)}}) {
        if (debts->isEmpty())
            continue;
        QStringList texts;
        for (const ClaimItem &debt : *debts)
            texts << CourtItemLine(debt, claim.currency, QStringLiteral(" — "));
        const bool last = debts == &defendants || defendants.isEmpty();
        lines << QStringLiteral("за ") + partyFormOrBlank(claim, grid, 5) + u':';
        lines << dashedLines(texts, last);
    }
    return lines;
}

// What each party receives in the proposed division: the property's values and, with debts,
// the debts each keeps and what is left to each.
QString divisionSums(const ClaimCase &claim, const GridTotal &claimant, const GridTotal &defendant)
{
    QString text = QStringLiteral("истцу передаётся имущество стоимостью %1, ответчику\u00A0— стоимостью %2")
                       .arg(claimMoney(claim, claimant.property()), claimMoney(claim, defendant.property()));
    if (!claimant.debts && !defendant.debts)
        return text;
    QStringList debts;
    if (claimant.debts)
        debts << QStringLiteral("за истцом остаются общие долги в сумме %1").arg(claimMoney(claim, claimant.debts));
    if (defendant.debts)
        debts << (claimant.debts ? QStringLiteral("за ответчиком\u00A0— в сумме %1")
                                 : QStringLiteral("за ответчиком остаются общие долги в сумме %1"))
                     .arg(claimMoney(claim, defendant.debts));
    return text + QStringLiteral("; ") + debts.join(QStringLiteral(", ")) +
           QStringLiteral(", так что за вычетом долгов на долю истца приходится %1, на долю ответчика\u00A0— %2")
               .arg(claimMoney(claim, claimant.sum), claimMoney(claim, defendant.sum));
}

// A party's figures in the calculation: the value of what it receives and, with debts, the
// property, the debts and what is left, a caption and an amount a line each.
QStringList partyFigures(const ClaimCase &claim, const GridTotal &total)
{
    if (!total.debts)
        return {claimMoney(claim, total.sum)};
    return {QStringLiteral("имущество:"), claimMoney(claim, total.property()), QStringLiteral("долги:"),
            claimMoney(claim, total.debts), QStringLiteral("за вычетом долгов:"), claimMoney(claim, total.sum)};
}

// How the claim value was taken, and its amount. Debts are no property the claimant claims,
// so they do not enter it.
QString claimValueSentence(const ClaimCase &claim, const ClaimFigures &figures)
{
    const QString article = QStringLiteral("по пункту 2 части 1 статьи 91 Гражданского процессуального кодекса "
                                           "Российской Федерации");
    if (figures.claimValueTyped)
        return QStringLiteral("Цена иска определена истцом и составляет %1 (доля истца в общем имуществе, %3 "
                              "общей стоимости имущества, подлежащего разделу,\u00A0— %2)")
            .arg(claimMoney(claim, figures.claimValue), claimMoney(claim, figures.share), ClaimantShareWords(claim));
    const QString debts = figures.first.debts || figures.second.debts
                              ? QStringLiteral("; общие долги супругов в цену иска не включены, так как цена иска "
                                               "определяется стоимостью истребуемого имущества")
                              : QString();
    if (figures.byClaimed)
        return QStringLiteral("Цена иска определена %1 как стоимость имущества, которое истец просит передать ему, и "
                              "составляет %2 (доля истца в общем имуществе\u00A0— %3)")
                   .arg(article, claimMoney(claim, figures.claimValue), claimMoney(claim, figures.share)) +
               debts;
    return QStringLiteral("Цена иска определена %1 как стоимость доли истца в общем имуществе (%3 общей "
                          "стоимости имущества, подлежащего разделу) и составляет %2")
               .arg(article, claimMoney(claim, figures.claimValue), ClaimantShareWords(claim)) +
           debts;
}

// How the compensation follows from what each party receives: half the difference of the two
// values, with debts taken away. Nothing when no payment is due.
QString compensationSentence(const ClaimCase &claim, const ClaimFigures &figures)
{
    if (!figures.compensation.due())
        return {};
    const GridTotal &payer = figures.compensation.payer == Grid::First ? figures.first : figures.second;
    const GridTotal &payee = figures.compensation.payer == Grid::First ? figures.second : figures.first;
    const bool debts = figures.first.debts || figures.second.debts;
    if (!figures.shares.equal()) {
        // With unequal shares the payer gives up what it receives beyond its share of the net
        // value of both sections.
        const bool claimantPays = figures.compensation.payer == claim.claimantGrid;
        const Share payerShare = figures.compensation.payer == Grid::First ? figures.shares.first : figures.shares.second();
        return closed(QStringLiteral("Денежная компенсация составляет разницу стоимости имущества, передаваемого %1%2, "
                                     "и стоимости его доли (%3 от %4): %5 − %6 = %7")
                          .arg(claimantPays ? QStringLiteral("истцу") : QStringLiteral("ответчику"),
                               payer.debts ? QStringLiteral(", за вычетом переданных ему общих долгов") : QString(),
                               ShareText(payerShare), claimMoney(claim, figures.first.sum + figures.second.sum),
                               claimMoney(claim, payer.sum),
                               claimMoney(claim, ShareWorth(figures.first, figures.second, figures.shares,
                                                            figures.compensation.payer)),
                               claimMoney(claim, figures.compensation.amount)));
    }
    return closed(QStringLiteral("Денежная компенсация составляет половину разницы стоимости имущества, "
                                 "передаваемого сторонам%1: (%2 − %3) : 2 = %4")
                      .arg(debts ? QStringLiteral(", за вычетом переданных им общих долгов") : QString(),
                           claimMoney(claim, payer.sum), claimMoney(claim, payee.sum),
                           claimMoney(claim, figures.compensation.amount)));
}

// The note under the calculation: how the claim value was taken, and how the compensation was.
QString calculationNote(const ClaimCase &claim, const ClaimFigures &figures)
{
    const QString value = claimValueSentence(claim, figures);
    const QString compensation = compensationSentence(claim, figures);
    return closed(value) + (compensation.isEmpty() ? QString() : u' ' + compensation);
}

// The title documents the items name, each once, in the order of the items (those divided,
// then own property), as attachments: "Выписка из ЕГРН от 10.01.2026 (копия)."
QStringList titleDocumentAttachments(const ClaimCase &claim)
{
    QStringList attachments;
    QSet<QString> seen;
    for (const QList<ClaimItem> *items : {&claim.allItems, &claim.ownItems})
        for (const ClaimItem &item : *items) {
            QString document = item.details.TitleDocument.simplified();
            while (document.endsWith(u'.') || document.endsWith(u';') || document.endsWith(u','))
                document.chop(1);
            if (document.isEmpty() || seen.contains(document.toCaseFolded()))
                continue;
            seen.insert(document.toCaseFolded());
            const bool copy = document.startsWith(QStringLiteral("копи"), Qt::CaseInsensitive);
            document[0] = document[0].toUpper();
            attachments << document + (copy ? QStringLiteral(".") : QStringLiteral(" (копия)."));
        }
    return attachments;
}

QList<ClaimField> fieldsOf(const ClaimCase &claim)
{
    const ClaimParties &parties = claim.parties;
    const auto detail = [&claim](QLatin1StringView key) { return claim.details.value(key).trimmed(); };
    const auto orBlank = [](const QString &text) { return text.isEmpty() ? ClaimBlank : text; };
    const auto date = [&](const QString &iso) { return iso.isEmpty() ? ClaimBlank : CourtDateText(iso); };
    const auto money = [&claim](double amount) { return claimMoney(claim, amount); };
    const QString today = claim.today.isValid() ? CourtDateText(claim.today.toString(Qt::ISODate)) : ClaimBlank;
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
    // The title documents the items name, or a line for them where none is named.
    const QStringList documents = titleDocumentAttachments(claim);
    attachments << (documents.isEmpty() ? QStringList{QStringLiteral("Копии правоустанавливающих документов на имущество.")}
                                        : documents)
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
                              .arg(parties.claimant.trimmed().isEmpty() ? ClaimBlank : ClaimantNameForm(claim, 2),
                                   orBlank(detail(CaseDetail::RepresentativeAuthority))),
                          signatureLine.arg(representative)};
    const auto courtLines = [&claim]() -> std::optional<QStringList> {
        if (claim.allItems.isEmpty())
            return claim.propertyLines.isEmpty() ? std::nullopt : std::optional(claim.propertyLines);
        // The property acquired; the debts are stated apart.
        QStringList lines;
        for (const ClaimItem &item : propertyOf(claim.allItems))
            lines << CourtItemLine(item, claim.currency);
        if (lines.isEmpty())
            lines << ClaimBlank;
        return lines;
    };

    if (!claim.figures) {
        // A claim of parties and lines only: the figures are the lawyer's to write in.
        while (fields.size() < names.size())
            add(line(ClaimBlank));
        const auto set = [&fields](const char *placeholder, const QStringList &lines) {
            for (ClaimField &field : fields)
                if (field.placeholder == QLatin1String(placeholder))
                    field.lines = lines;
        };
        set("{today}", {today});
        set("{ownership-requests}",
            {QStringLiteral("3. Признать за %1 право собственности на следующее имущество: %2")
                 .arg(ClaimantNameForm(claim, 5), ClaimBlank),
             QStringLiteral("Признать за %1 право собственности на следующее имущество: %2")
                 .arg(DefendantNameForm(claim, 5), ClaimBlank)});
        set("{compensation-clause}", {QString()});
        for (const char *nothing : {"{common-debts}", "{own-property}", "{debts-request}"})
            set(nothing, {QString()});
        set("{division-sums}", {QStringLiteral("истцу передаётся имущество стоимостью %1, ответчику\u00A0— стоимостью %1")
                                    .arg(ClaimBlank)});
        set("{calc-items-heading}", {QStringLiteral("Передаваемое имущество")});
        set("{total-captions}", {QStringLiteral("Общая стоимость имущества, подлежащего разделу")});
        set("{attachments}", attachments);
        set("{calculation-heading}", {calculationHeading});
        set("{signature}", signature);
        for (const auto &[placeholder, lines] : SharesFields(claim))
            set(placeholder, lines);
        // Nothing to list: the placeholder stays.
        for (ClaimField &field : fields)
            if (field.placeholder == QLatin1String("{court-property-list}"))
                field.lines = courtLines();
        return fields;
    }

    const auto itemLines = [&claim, &money](const QList<ClaimItem> &items) {
        QStringList lines;
        for (const ClaimItem &item : items)
            lines << (item.share ? ShareOfItemText(item) + QStringLiteral("\u00A0— ") +
                                       (item.value ? money(*item.value) : QStringLiteral("стоимость не указана"))
                                 : CourtItemLine(item, claim.currency, QStringLiteral(" — ")));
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
    const Grid payerGrid = claimantPays ? claim.claimantGrid : OtherParty(claim.claimantGrid);
    const Grid payeeGrid = OtherParty(payerGrid);
    const QString payer2 = PartyNameForm(claim, payerGrid, 2), payee2 = PartyNameForm(claim, payeeGrid, 2);
    const QString payer3 = PartyNameForm(claim, payerGrid, 3);
    add(line(payer2));
    add(line(payee2));
    add(line(payer3));
    add(line(PartyNameForm(claim, payeeGrid, 3)));

    // The money requests follow the three requests on the property and the one on the debts,
    // where there is one; without a payment the costs come next.
    const bool payment = figures.compensation.due();
    const bool debtsGiven = !debtsOf(claim.claimantItems).isEmpty() || !debtsOf(claim.defendantItems).isEmpty();
    int request = debtsGiven ? 5 : 4;
    if (payment)
        add(QStringList{QStringLiteral("%1. Взыскать %2 в пользу %3 денежную компенсацию превышения стоимости "
                                       "передаваемого %4 имущества над причитающейся долей в размере %5")
                            .arg(QString::number(request++), WithPreposition(QStringLiteral("с"), payer2), payee2,
                                 payer3, sentence(money(figures.compensation.amount))),
                        QString()});
    else
        add(line(QString()));
    const QString duty = figures.duty ? CourtRublesText(*figures.duty) : ClaimBlank + QStringLiteral(" руб.");
    add(line(QStringLiteral("%1. Взыскать с ответчика в пользу истца расходы по уплате государственной пошлины "
                            "в размере %2")
                 .arg(request)
                 .arg(sentence(duty))));
    add(line(money(figures.claimValue)));
    add(line(duty));
    add(line(today));

    // Request 3: the property each party receives, claimant first; a party who receives
    // nothing has no request.
    QStringList ownership;
    for (const auto &[all, form] : {std::pair{&claim.claimantItems, ClaimantNameForm(claim, 5)},
                                    std::pair{&claim.defendantItems, DefendantNameForm(claim, 5)}}) {
        // Items divided in shares have requests of their own; debts have theirs.
        const QList<ClaimItem> whole = propertyOf(WholeItems(*all));
        const QList<ClaimItem> *items = &whole;
        for (const QString &request : ShareOwnershipRequests(*all, form, claim.currency))
            ownership << (ownership.isEmpty() ? QStringLiteral("3. ") : QString()) + request;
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
        ownership << QStringLiteral("3. ") + ClaimBlank;
    add(ownership);

    const QString calculationReference = QStringLiteral(" (расчёт цены иска\u00A0— приложение № %1)").arg(calculationNumber);
    add(line(payment ? QStringLiteral("; разница в стоимости возмещается денежной компенсацией в размере %1, которую "
                                      "%2")
                               .arg(money(figures.compensation.amount),
                                    claimantPays ? QStringLiteral("истец выплачивает ответчику")
                                                 : QStringLiteral("истец просит взыскать с ответчика")) +
                           calculationReference
                     : calculationReference));

    add(line(claimValueSentence(claim, figures)));

    QStringList captions, amounts;
    if (figures.claimValueTyped)
        captions << QStringLiteral("Цена иска, определённая истцом");
    else if (figures.byClaimed)
        captions << QStringLiteral("Цена иска: стоимость имущества, передаваемого истцу");
    else
        captions << QStringLiteral("Цена иска: доля истца, %1 общей стоимости").arg(ClaimantShareWords(claim));
    amounts << money(figures.claimValue);
    if (figures.claimValueTyped || figures.byClaimed) {
        captions << QStringLiteral("Доля истца, %1 общей стоимости").arg(ClaimantShareWords(claim));
        amounts << money(figures.share);
    }
    AddDefendantShare(claim, captions, amounts);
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

    add(commonDebtsStatement(claim));
    add(ownPropertyStatement(claim));
    add(debtsRequest(claim, 4));
    add(line(divisionSums(claim, claimantTotal, defendantTotal)));
    add(line(debtsGiven ? QStringLiteral("Передаваемое имущество и общие долги") : QStringLiteral("Передаваемое имущество")));
    add(partyFigures(claim, claimantTotal));
    add(partyFigures(claim, defendantTotal));
    const GridTotal both{0, figures.first.sum + figures.second.sum, 0, figures.first.debts + figures.second.debts};
    if (both.debts) {
        add(QStringList{QStringLiteral("Общая стоимость имущества, подлежащего разделу"),
                        QStringLiteral("Общие долги супругов"), QStringLiteral("Стоимость имущества за вычетом долгов")});
        add(QStringList{money(both.property()), money(both.debts), money(both.sum)});
    } else {
        add(line(QStringLiteral("Общая стоимость имущества, подлежащего разделу")));
        add(line(money(both.sum)));
    }
    add(line(calculationNote(claim, figures)));
    for (const auto &[placeholder, lines] : SharesFields(claim))
        add(lines);
    return fields;
}

} // namespace
