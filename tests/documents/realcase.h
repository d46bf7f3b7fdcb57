#pragma once

#include "testlib/calculation.h"

#include <QDate>
#include <QFile>
#include <QString>

// A lawyer's typical case, written with plain SQL: a flat bought in marriage with a mortgage
// still owed to the bank, a car bought on credit, a dacha the wife inherited and a car the
// husband owned before the marriage, with every case detail. Under the husband's wish he keeps
// the flat with its mortgage and she the car with its loan; under hers she keeps the flat with
// its mortgage and he the car with its loan. The flat's cadastral number and the car's VIN are
// typed bare, the dacha's with its words.
inline QString makeRealCase(const QString &path)
{
    QFile::remove(path);
    testlib::makeCalculation(path,
                             {{"Квартира", 1, 2, 6900000, 6900000, 6900000},
                              {"Ипотечный кредит на квартиру", 1, 2, -3000000, -3000000, -3000000},
                              {"Автомобиль Kia Rio", 2, 1, 1200000, 1200000, 1200000},
                              {"Кредит на автомобиль", 2, 1, -400000, -400000, -400000},
                              {"Дача", {}, {}, 1500000, 1500000, 1500000},
                              {"Автомобиль Lada Niva", {}, {}, 300000, 300000, 300000}},
                             "Иванов Иван Иванович", "Иванова Мария Петровна");
    testlib::execSql(
        path,
        {"UPDATE division SET FirstAddress = 'г. Москва, ул. Ленина, д. 1', SecondAddress = 'г. Тверь, ул. Мира, д. 5'",
         "CREATE TABLE item_details (ItemID CHAR(36) PRIMARY KEY, Kind INTEGER, Identifier TEXT, Acquired TEXT, "
         "TitleDocument TEXT, Creditor TEXT, Notes TEXT, OwnBecause TEXT)",
         "CREATE TABLE own_property (ID CHAR(36) PRIMARY KEY, Description VARCHAR(255), ToByFirstPart TINYINT(1), "
         "ToBySecondPart TINYINT(1), PriceByFirstPart REAL, PriceBySecondPart REAL, PriceByExpert REAL)",
         "INSERT INTO item_details SELECT ID, 0, '69:40:0100123:456', '2016-03-15', 'выписка из ЕГРН от 10.01.2026', "
         "NULL, NULL, NULL FROM property WHERE Description = 'Квартира'",
         "INSERT INTO item_details SELECT ID, 1, 'договор № 90123456', '2016-03-15', 'кредитный договор № 90123456 "
         "от 15.03.2016', 'ПАО Сбербанк', 'ипотека', NULL FROM property WHERE Description LIKE 'Ипотечный%'",
         "INSERT INTO item_details SELECT ID, 0, 'Z94CB41AAER123456, г/н А123ВС 69', '2022-05-20', 'свидетельство о "
         "регистрации ТС 69 12 345678', NULL, NULL, NULL FROM property WHERE Description = 'Автомобиль Kia Rio'",
         "INSERT INTO item_details SELECT ID, 1, 'договор № 625/0018-0123456', '2022-05-20', 'кредитный договор "
         "№ 625/0018-0123456 от 20.05.2022', 'Банк ВТБ (ПАО)', NULL, NULL FROM property WHERE Description = "
         "'Кредит на автомобиль'",
         "INSERT INTO item_details SELECT ID, 3, 'кадастровый номер 69:10:0200300:77', '2019-05-12', 'свидетельство "
         "о праве на наследство по закону от 12.05.2019', NULL, NULL, 'получена по наследству после смерти отца' "
         "FROM property WHERE Description = 'Дача'",
         "INSERT INTO item_details SELECT ID, 2, 'XTA212140E1234567', '2010-06-10', 'договор купли-продажи от "
         "10.06.2010', NULL, NULL, 'приобретён до вступления в брак' FROM property WHERE Description = "
         "'Автомобиль Lada Niva'",
         "INSERT INTO own_property SELECT * FROM property WHERE Description IN ('Дача', 'Автомобиль Lada Niva')",
         "DELETE FROM property WHERE Description IN ('Дача', 'Автомобиль Lada Niva')"});
    QMap<QString, QString> details = testlib::fullCaseDetails();
    details.insert("ClaimValueBasis", "share");
    details.insert("ViolationDate", QDate::currentDate().addYears(-1).toString(Qt::ISODate));
    testlib::writeCaseDetails(path, details);
    return path;
}

// The lawyer's case's flat, car and two debts as the claim names them, with their particulars
// ("~" for a no-break space).
struct RealCaseNames {
    static inline const QString mortgage = "Ипотечный кредит на квартиру, кредитный договор №~90123456 от 15.03.2016, "
                                           "кредитор ПАО Сбербанк";
    static inline const QString carLoan = "Кредит на автомобиль, кредитный договор №~625/0018-0123456 от 20.05.2022, "
                                          "кредитор Банк ВТБ (ПАО)";
    static inline const QString flat = "Квартира, кадастровый номер 69:40:0100123:456";
    static inline const QString car = "Автомобиль Kia Rio, VIN Z94CB41AAER123456, г/н А123ВС 69";
};
