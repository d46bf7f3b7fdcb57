#pragma once

#include "data/uAmount.h"
#include "data/uProperty.h"
#include "data/uShares.h"

#include <QLocale>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TconDm;
class TPropertyQuery;

// What one section of the board adds up to.
struct GridTotal {
    int count = 0;
    double sum = 0;   // the net value: the property less the debts; NULL prices count as 0
    int invalid = 0;  // prices that are no amount: counted as items, left out of the sum
    double debts = 0; // what the section's common debts owe, as a positive amount
    // The value of the section's property, its debts not taken away.
    double property() const { return debts ? sum + debts : sum; }
};

// The equalising payment: what brings each spouse to its share of the net value of both
// sections. The spouse who receives more than that share pays the other the difference; with
// half each, that is half the difference of the two sums. When nobody receives more, the wife
// is named, paying nothing.
struct EqualisingPayment {
    // The payer, by the section of the spouse: Grid::First, the husband pays the wife;
    // Grid::Second, the wife pays the husband.
    Grid payer = Grid::Second;
    double amount = 0;

    // Whether anything is to be paid: the amount rounded to kopecks is not 0,00. Every place
    // that speaks of the payment asks this, so that none names a payer of nothing.
    bool due() const
    {
        // A payment beyond the largest amount is due all the same, however it is written.
        const std::optional<qint64> kopecks = KopecksOf(amount);
        return kopecks ? *kopecks != 0 : amount != 0;
    }
    Grid payee() const { return OtherParty(payer); }
};
EqualisingPayment PaymentBetween(const GridTotal &first, const GridTotal &second, const Shares &shares = {});
// What the share of `party` (the husband's section, Grid::First, or the wife's) of the net value
// of both sections is worth: with half each, half of it; under other shares, what the party ends
// with once the payment is made, so that the two worths and the payment agree to the kopeck.
double ShareWorth(const GridTotal &first, const GridTotal &second, const Shares &shares, Grid party);
// The payment in words of the interface language: the amount as written (`amount`) and, when
// a payment is due, who pays it and who receives it, named without declension
// ("1 000,00 руб.; платит: Иванов, получает: Иванова").
QString PaymentText(const EqualisingPayment &payment, const QString &amount, const QString &husband, const QString &wife);

// The board of the open calculation, without any window: the three sections of a division
// variant with the valuations of a price basis, their totals, the equalising payment, moving
// an item, and every item priced on the basis. The window shows it, the command line and the
// documents read it, and tests drive it directly.
class TBoard : public QObject {
    Q_OBJECT
public:
    // How a calculation is opened: for changes (a file that cannot be written opens read-only
    // all the same), or for work that only reads it, which leaves the file exactly as it is.
    enum class Access { Edit, ReadOnly };

    explicit TBoard(TconDm &dm, QObject *parent = nullptr);

    TconDm &dataModule() const { return m_dm; }

    // Opens the calculation at `path` and reads its parties; Show() reads the sections. False,
    // with nothing open, for a file of a version this program does not read. A file that is
    // not there or cannot be read throws DolmiraError and leaves nothing open.
    bool Open(const QString &path, Access access);
    void Close();
    bool isOpen() const;

    // Shows the division of `variant` with the valuations of `basis`: the sections are read
    // anew, and changed() follows also when a read fails half-way. Without an open
    // calculation only the choice is kept.
    void Show(DivisionVariant variant, PriceBasis basis);
    // Chooses the variant and price basis without reading anything: for work that reads every
    // item on its own (the claim).
    void Choose(DivisionVariant variant, PriceBasis basis);
    DivisionVariant variant() const { return m_variant; }
    PriceBasis priceBasis() const { return m_basis; }

    // A section as the file returns it: every row by its entry, the first of them held (a
    // view reads the rest as it scrolls to them).
    TPropertyQuery &Section(Grid grid) const;
    // The section with every row held, for work that reads all of them (documents). Throws
    // DolmiraError when a read fails, or when another program changed the file since the
    // board was read (the board is then read anew).
    const TPropertyQuery &WholeSection(Grid grid) const;
    // The parties: the first row of the division table, if any.
    const std::optional<DivisionRow> &Parties() const;
    GridTotal Total(Grid grid) const;
    EqualisingPayment Payment() const;
    // The spouses' shares the case details fix, read with the sections.
    const Shares &shares() const { return m_shares; }
    // Whether a party's section holds `item`: an unallocated item the variant's spouse has
    // allocated stands in that spouse's section too, since the other spouse's wish is unset.
    bool Holds(Grid grid, ItemKey item) const;
    // How many items of the centre section also stand in a party's section.
    int AllocatedInCentre() const;

    // Moves an item to the section `target` under the variant shown: the item gets that
    // party's wish (none for the centre). An item divided in shares is not moved: throws. The sections then show the file as it is: the moved
    // row is read again, or all of them when another program changed the file meanwhile.
    void Move(ItemKey item, Grid target);
    // Divides an item between the spouses in shares of ownership, the husband's share given
    // (the wife's is the rest), or gives it back whole (none), as one step. Divided, it is in
    // both parties' sections, each with its share of the valuation; whole, where its wishes put it.
    void DivideInShares(ItemKey item, std::optional<Share> firstPartShare);
    // The husband's share of ownership of an item divided in shares, read with the sections.
    std::optional<Share> ShareOfItem(ItemKey item) const;
    // Whether an item on the board is a common debt.
    bool IsDebt(ItemKey item) const { return m_debts.contains(item); }
    // Deletes an item: it leaves the sections that held it, which are not read again unless
    // another program changed the file meanwhile.
    void Remove(ItemKey item);
    // Reads the parties and the sections again, after changes made elsewhere.
    void Refresh();

    // Every item, in the order the file returns them, with every column and the valuation of
    // the price basis shown as Price. Read on its own, without the sections.
    std::vector<PropertyItem> Items();

signals:
    // The sections or the parties were read anew: their totals may have changed.
    void changed();
    // Reading rows a view asked for failed, with the message for the user.
    void readFailed(const QString &message);

private:
    // Reads the board anew after a section found the file changed; a failure is told by
    // readFailed().
    void readAgain();
    // Runs `read`, then emits changed(), also when the read failed half-way; the read's failure
    // is the one that reaches the caller.
    void announced(const std::function<void()> &read);
    // Reads the three sections in one pass over the file.
    void readSections();
    // After a write of `item`: puts that row alone in its place in each section.
    void placeAgain(ItemKey item);

    TconDm &m_dm;
    DivisionVariant m_variant = DivisionVariant::FirstPartWish;
    PriceBasis m_basis = PriceBasis::ByFirstPart;
    // The file's data version when the sections were read: another program's change since
    // then shows in it.
    qint64 m_readVersion = -1;
    // Whether a section found the file changed since the board was read: the board is to be
    // read anew, once.
    bool m_readAgain = false;
    // The rows that are common debts, read with the sections.
    QSet<ItemKey> m_debts;
    Shares m_shares;
    // The items divided in shares of ownership: the husband's share by rowid.
    QHash<ItemKey, Share> m_itemShares;
};

struct TotalsTexts {
    QString countFirst, priceFirst;
    QString countCentre, priceCentre;
    QString countSecond, priceSecond;
    QString surchargeFirst, surchargeSecond;
    QString shareFirst, shareSecond; // each spouse's share of the net value and its worth
};

struct TotalsCaptions {
    QString propertyCount;   // "Количество имущества (шт):"
    QString propertyPrice;   // "Стоимость имущества"
    QString surchargeFirst;  // what the husband pays the wife
    QString surchargeSecond; // what the wife pays the husband
    // After the property's value when the section has debts: "; долги: %1; чистая стоимость: %2"
    QString debtsAndNet;
    // A spouse's share and its worth: "Доля %1 от чистой стоимости"; none leaves the texts out.
    QString share;
};

// The totals texts. The spouse who receives more than its share owes the difference (see
// PaymentBetween). A sum that leaves out prices that are no amount says how many, and so do
// both payments and both shares when either spouse's sum does.
TotalsTexts BuildTotalsTexts(const GridTotal &first, const GridTotal &centre, const GridTotal &second,
                             const TotalsCaptions &captions, const QString &currency,
                             const QLocale &locale = QLocale(), AmountStyle style = AmountStyle::AsEntered,
                             const Shares &shares = {});
