/*
 * Fills a new case file with constant data through one TconDm: the parties first, then the
 * property items, then the case details, and closes it at the end. The items are written as a
 * compact table of literals and turned into PropertyItem records, with zero in the table standing
 * for a field that is not set.
 */
#include "data/uSampleCase.h"

#include "data/dmCon.h"
#include "data/uCaseDetails.h"

#include <QMap>

#include <vector>

void CreateSampleCalculation(const QString &path)
{
    TconDm dm;
    // The file has to be created before it can be opened, and every write below goes through this
    // open dm.
    dm.CreateDatabase(path);
    dm.OpenDB(path);
    DivisionRow parties;
    parties.FirstPart = QStringLiteral("Кузнецов Алексей Петрович");
    parties.FirstAddress = QStringLiteral("г. Москва, ул. Профсоюзная, д. 12, кв. 34");
    parties.SecondPart = QStringLiteral("Кузнецова Мария Ивановна");
    parties.SecondAddress = QStringLiteral("г. Москва, ул. Вавилова, д. 5, кв. 8");
    dm.postDivision(parties, -1);

    // Description; the husband's and the wife's wish (1 to him, 2 to her, 0 none); the husband's,
    // the wife's and the agreed valuation (0: not given).
    struct Sample {
        const char *description;
        int toFirst, toSecond;
        double byFirst, bySecond, agreed;
    };
    const Sample samples[] = {
        {"Квартира, г. Москва, ул. Профсоюзная, д. 12, кв. 34", 1, 2, 12500000, 13400000, 12900000},
        {"Автомобиль Kia Rio, 2019 г. в.", 1, 1, 1150000, 1250000, 1200000},
        {"Дача, Московская обл., Рузский р-н, СНТ «Берёзка», уч. 17", 2, 2, 2100000, 2400000, 2250000},
        {"Гараж, г. Москва, ГСК «Мотор», бокс 41", 1, 1, 450000, 400000, 420000},
        {"Земельный участок, Тверская обл., д. Покровское", 2, 1, 800000, 800000, 800000},
        {"Холодильник Bosch KGN39", 2, 0, 45000, 40000, 42000},
        {"Телевизор Samsung 55\"", 1, 2, 60000, 55000, 0},
        {"Стиральная машина LG", 2, 2, 35000, 35000, 35000},
        {"Ноутбук Lenovo ThinkPad", 1, 1, 70000, 65000, 67000},
        {"Мебель для гостиной (диван, два кресла, стенка)", 0, 2, 120000, 150000, 0},
        {"Лодка ПВХ с мотором", 1, 0, 90000, 0, 0},
    };
    std::vector<PropertyItem> items;
    for (const Sample &s : samples) {
        PropertyItem item;
        // The table holds plain char literals with Cyrillic text, so the bytes are decoded as
        // UTF-8 explicitly.
        item.Description = QString::fromUtf8(s.description);
        // A zero leaves the item's field as PropertyItem initialises it instead of storing 0 as a
        // choice: the refrigerator row (2, 0) sets ToByFirstPart to 2 and does not touch
        // ToBySecondPart.
        if (s.toFirst)
            item.ToByFirstPart = s.toFirst;
        if (s.toSecond)
            item.ToBySecondPart = s.toSecond;
        // Prices follow the same rule, so the boat (90000, 0, 0) gets the husband's price alone. A
        // valuation of exactly zero cannot be expressed in this table.
        if (s.byFirst)
            item.PriceByFirstPart = s.byFirst;
        if (s.bySecond)
            item.PriceBySecondPart = s.bySecond;
        if (s.agreed)
            item.PriceByExpert = s.agreed;
        items.push_back(item);
    }
    dm.insertProperties(items, StepKind::Import);

    using namespace CaseDetail;
    // Dates are passed as year-month-day text. No share is among these pairs, and with both shares
    // absent SharesOf gives half each.
    dm.writeCaseDetails({{Court, QStringLiteral("Черёмушкинский районный суд г. Москвы")},
                         {CourtAddress, QStringLiteral("117218, г. Москва, ул. Кржижановского, д. 20/30, корп. 1")},
                         {Of(FirstPart, BirthDate), QStringLiteral("1984-05-17")},
                         {Of(FirstPart, BirthPlace), QStringLiteral("г. Москва")},
                         {Of(SecondPart, BirthDate), QStringLiteral("1986-09-02")},
                         {Of(SecondPart, BirthPlace), QStringLiteral("г. Тверь")},
                         {MarriageDate, QStringLiteral("2010-06-19")},
                         {MarriageRegistry, QStringLiteral("Отдел ЗАГС Гагаринского района г. Москвы")},
                         {MarriageRecord, QStringLiteral("1234")}});
    dm.close();
}
