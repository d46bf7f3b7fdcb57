#include "data/uBoard.h"

#include "data/dmCon.h"
#include "data/uAmount.h"
#include "data/uDivisionQuery.h"
#include "data/uPropertyQuery.h"
#include "data/uSqlite.h"

#include "config/uConfig.h"
#include "config/uLocalization.h"
#include "config/uErrors.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

EqualisingPayment PaymentBetween(const GridTotal &first, const GridTotal &second, const Shares &shares)
{
    // The husband's share is n/d, the wife's m/d. He receives his sum s1 and is due n/d of
    // s1 + s2: beyond his share he receives s1 − n/d (s1 + s2) = (m s1 − n s2) / d, which is
    // (s1 − s2) / 2 for halves. Under other shares a third of a sum has no end in decimal, and
    // money changes hands in kopecks: the payment is rounded to them. Halves keep the half
    // kopeck their difference may have.
    const qint64 n = shares.first.numerator, d = shares.first.denominator, m = d - n;
    const auto money = [&shares](double amount) { return shares.equal() ? amount : InKopecks(amount); };
    const double beyond = WeightedDifference(first.sum, m, second.sum, n, d);
    if (beyond > 0 || (beyond == 0 && double(m) * first.sum > double(n) * second.sum))
        return {Grid::First, money(beyond)};
    return {Grid::Second, money(WeightedDifference(second.sum, n, first.sum, m, d))};
}

double ShareWorth(const GridTotal &first, const GridTotal &second, const Shares &shares, Grid party)
{
    if (shares.equal())
        return WeightedDifference(first.sum, 1, second.sum, -1, 2);
    // What each ends with once the payment is made: the worths and the payment agree to the
    // kopeck, and the two worths make the whole.
    const EqualisingPayment payment = PaymentBetween(first, second, shares);
    const double paid = payment.payer == Grid::First ? payment.amount : -payment.amount;
    const double husband = WeightedDifference(first.sum, 1, paid, 1, 1);
    return party == Grid::First ? husband : WeightedDifference(second.sum, 1, -paid, 1, 1);
}

QString PaymentText(const EqualisingPayment &payment, const QString &amount, const QString &husband, const QString &wife)
{
    if (!payment.due())
        return amount;
    const bool husbandPays = payment.payer == Grid::First;
    return Text("sProposalPaidBy").arg(amount, husbandPays ? husband : wife, husbandPays ? wife : husband);
}

TBoard::TBoard(TconDm &dm, QObject *parent) : QObject(parent), m_dm(dm)
{
    for (Grid grid : {Grid::First, Grid::Centre, Grid::Second}) {
        // A section that finds the file changed under the rows it has yet to read: the board
        // is read anew once the view that asked for them is done.
        connect(&Section(grid), &TPropertyQuery::outdated, this, [this] {
            if (!m_readAgain)
                QMetaObject::invokeMethod(this, &TBoard::readAgain, Qt::QueuedConnection);
            m_readAgain = true;
        });
        connect(&Section(grid), &TPropertyQuery::fetchFailed, this, &TBoard::readFailed);
    }
}

void TBoard::readAgain()
{
    if (!m_readAgain)
        return; // read anew already
    try {
        Refresh();
    } catch (const DolmiraError &e) {
        emit readFailed(e.message());
    }
}

bool TBoard::Open(const QString &path, Access access)
{
    m_dm.close();
    if (!QFileInfo(path).isFile())
        throw DolmiraError(NoCalculationFileMessage(path));
    try {
        if (access == Access::ReadOnly)
            m_dm.OpenDBReadOnly(QFileInfo(path).absoluteFilePath());
        else
            m_dm.OpenDB(path);
        if (!IsVersionCompatible(m_dm.settingsVersion(), QLatin1String(RequiredFileVersion))) {
            m_dm.close();
            return false;
        }
    } catch (...) {
        m_dm.close();
        throw;
    }
    return true;
}

void TBoard::Close() { m_dm.close(); }

bool TBoard::isOpen() const { return m_dm.connected(); }

void TBoard::Choose(DivisionVariant variant, PriceBasis basis)
{
    m_variant = variant;
    m_basis = basis;
}

void TBoard::Show(DivisionVariant variant, PriceBasis basis)
{
    Choose(variant, basis);
    if (!isOpen())
        return;
    announced([this] { readSections(); });
}

void TBoard::readSections()
{
    // The sections are closed first, so that a read that fails leaves them empty, not stale.
    for (Grid grid : {Grid::First, Grid::Centre, Grid::Second})
        Section(grid).close();
    m_readAgain = false;
    // One state of the file for the debts, every row's entry and the first rows of each
    // section, whatever another program commits meanwhile.
    sql::Transaction snapshot(m_dm.uc(), sql::Work::Read);
    m_readVersion = m_dm.uc().dataVersion();
    m_debts = m_dm.debtRows();
    m_shares = SharesOf(m_dm.readCaseDetails());
    m_itemShares = m_dm.itemShares();
    // Every row by its entry, for the counts and sums; the rows themselves as views ask.
    BoardIndex read = ReadBoardIndex(m_dm.uc(), m_variant, m_basis);
    Section(Grid::First).assign(PropertySelection::Section(Grid::First, m_variant, m_basis), std::move(read.first));
    Section(Grid::Second).assign(PropertySelection::Section(Grid::Second, m_variant, m_basis), std::move(read.second));
    Section(Grid::Centre).assign(PropertySelection::Section(Grid::Centre, m_variant, m_basis), std::move(read.centre));
    snapshot.commit();
}

const TPropertyQuery &TBoard::WholeSection(Grid grid) const
{
    TPropertyQuery &section = Section(grid);
    section.fetchAll();
    if (!section.whole())
        throw DolmiraError(Text("sMsgBoardChanged"));
    return section;
}

TPropertyQuery &TBoard::Section(Grid grid) const
{
    switch (grid) {
    case Grid::First: return *m_dm.firstPropertyQ();
    case Grid::Second: return *m_dm.secondPropertyQ();
    case Grid::Centre: break;
    }
    return *m_dm.propertyQ();
}

const std::optional<DivisionRow> &TBoard::Parties() const { return m_dm.divisionQ()->row(); }

GridTotal TBoard::Total(Grid grid) const
{
    GridTotal total;
    AmountSum sum, debts;
    for (const SectionEntry &entry : Section(grid).entries()) {
        if (entry.invalid) {
            ++total.invalid;
        } else {
            sum.add(entry.price);
            if (m_debts.contains(entry.rowid))
                debts.add(-entry.price);
        }
        ++total.count;
    }
    total.sum = sum.value();
    total.debts = debts.value();
    return total;
}

namespace {

// The position of `item` among entries in rowid order, as every section has them.
SectionIndex::const_iterator lowerBound(const SectionIndex &entries, ItemKey item)
{
    return std::lower_bound(entries.begin(), entries.end(), item,
                            [](const SectionEntry &entry, ItemKey key) { return entry.rowid < key; });
}

} // namespace

bool TBoard::Holds(Grid grid, ItemKey item) const
{
    const SectionIndex &entries = Section(grid).entries();
    const auto at = lowerBound(entries, item);
    return at != entries.end() && at->rowid == item;
}

int TBoard::AllocatedInCentre() const
{
    // The sections in rowid order, walked side by side.
    const SectionIndex &centre = Section(Grid::Centre).entries();
    int count = 0;
    for (Grid party : {Grid::First, Grid::Second}) {
        const SectionIndex &rows = Section(party).entries();
        size_t i = 0, j = 0;
        while (i < centre.size() && j < rows.size()) {
            const ItemKey a = centre[i].rowid, b = rows[j].rowid;
            if (a == b)
                ++count;
            if (a <= b)
                ++i;
            if (b <= a)
                ++j;
        }
    }
    return count;
}

EqualisingPayment TBoard::Payment() const
{
    return PaymentBetween(Total(Grid::First), Total(Grid::Second), m_shares);
}

void TBoard::Move(ItemKey item, Grid target)
{
    if (m_itemShares.contains(item)) {
        const std::optional<PropertyItem> row = m_dm.readProperty(item);
        throw DolmiraError(Text("sMsgSplitNoMove").arg(row ? row->Description : QString()));
    }
    m_dm.setAllocation(item, m_variant, AllocationFor(target));
    placeAgain(item);
}

void TBoard::DivideInShares(ItemKey item, std::optional<Share> firstPartShare)
{
    m_dm.setItemShare(item, firstPartShare);
    if (firstPartShare)
        m_itemShares.insert(item, *firstPartShare);
    else
        m_itemShares.remove(item);
    placeAgain(item);
}

std::optional<Share> TBoard::ShareOfItem(ItemKey item) const
{
    const auto it = m_itemShares.constFind(item);
    return it == m_itemShares.cend() ? std::nullopt : std::optional<Share>(*it);
}

void TBoard::Remove(ItemKey item)
{
    m_dm.deleteProperty(item);
    m_itemShares.remove(item);
    placeAgain(item);
}

void TBoard::placeAgain(ItemKey item)
{
    // When nothing but this change touched the file since the sections were read, the row
    // alone is read again and put in its place (or taken out); otherwise everything is read
    // again.
    if (!isOpen() || !Section(Grid::First).isOpen() || m_dm.uc().dataVersion() != m_readVersion) {
        Refresh();
        return;
    }
    announced([&] {
        try {
            const BoardSections moved = ReadBoardSections(m_dm.uc(), m_variant, m_basis, item);
            const auto place = [&](Grid grid, const PropertyRows &rows) {
                const std::optional<PropertyItem> row = rows.empty() ? std::nullopt : std::optional(rows.at(0));
                Section(grid).placeRow(item, row ? &*row : nullptr);
            };
            place(Grid::First, moved.first);
            place(Grid::Second, moved.second);
            place(Grid::Centre, moved.centre);
        } catch (...) {
            // A failed read leaves no section half updated: they are read anew, or closed.
            for (Grid grid : {Grid::First, Grid::Centre, Grid::Second})
                Section(grid).close();
            throw;
        }
    });
}

void TBoard::announced(const std::function<void()> &read)
{
    try {
        read();
    } catch (...) {
        // The views follow what is left, but the read's own failure is what the caller hears:
        // a view that cannot follow a failed read must not end the program instead.
        try {
            emit changed();
        } catch (...) {
        }
        throw;
    }
    emit changed();
}

void TBoard::Refresh()
{
    if (!isOpen())
        return;
    announced([this] {
        m_dm.divisionQ()->refresh();
        if (Section(Grid::First).isOpen())
            readSections();
    });
}

std::vector<PropertyItem> TBoard::Items()
{
    TPropertyQuery &query = *m_dm.qExport();
    // The dataset is shared and may still be open from other work, or from an earlier call that
    // threw.
    query.close();
    query.select(PropertySelection::Priced(m_basis));
    query.open();
    std::vector<PropertyItem> items = query.rows().items();
    query.close();
    return items;
}

TotalsTexts BuildTotalsTexts(const GridTotal &first, const GridTotal &centre, const GridTotal &second,
                             const TotalsCaptions &captions, const QString &currency, const QLocale &locale,
                             AmountStyle style, const Shares &shares)
{
    const auto amount = [&](double value) {
        return style == AmountStyle::Grouped ? GroupedAmountText(value, locale) : NumberText(value, locale);
    };
    const QString money = QStringLiteral(" (") + currency + QStringLiteral("): ");
    const auto count = [&](const GridTotal &t) { return captions.propertyCount + u' ' + QString::number(t.count); };
    const auto leftOut = [](int invalid) {
        return invalid > 0 ? Text("sInvalidLeftOut").arg(invalid) : QString();
    };
    const auto price = [&](const GridTotal &t) {
        if (!t.debts || captions.debtsAndNet.isEmpty())
            return captions.propertyPrice + money + amount(t.sum) + leftOut(t.invalid);
        return captions.propertyPrice + money + amount(t.property()) +
               captions.debtsAndNet.arg(amount(t.debts), amount(t.sum)) + leftOut(t.invalid);
    };

    TotalsTexts texts{count(first), price(first), count(centre), price(centre), count(second), price(second), {}, {}, {}, {}};
    const EqualisingPayment payment = PaymentBetween(first, second, shares);
    const QString paid = amount(payment.amount), none = style == AmountStyle::Grouped ? amount(0) : QStringLiteral("0");
    const bool due = payment.due();
    texts.surchargeFirst = captions.surchargeFirst + money + (due && payment.payer == Grid::First ? paid : none);
    texts.surchargeSecond = captions.surchargeSecond + money + (due && payment.payer == Grid::Second ? paid : none);
    texts.surchargeFirst += leftOut(first.invalid + second.invalid);
    texts.surchargeSecond += leftOut(first.invalid + second.invalid);
    if (!captions.share.isEmpty()) {
        const auto share = [&](Grid party) {
            const Share part = party == Grid::First ? shares.first : shares.second();
            return captions.share.arg(ShareText(part)) + money + amount(ShareWorth(first, second, shares, party)) +
                   leftOut(first.invalid + second.invalid);
        };
        texts.shareFirst = share(Grid::First);
        texts.shareSecond = share(Grid::Second);
    }
    return texts;
}
