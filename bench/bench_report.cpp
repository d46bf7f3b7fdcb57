// The division report's time and size: random cases of 100, 1 000 and 10 000 items made into
// a PDF, without any office suite and without a display. The goal: 10 000 items within 10 s.
#include "config/uLocalization.h"
#include "documents/uDivisionReport.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <QString>

#include <cstdio>

namespace {

// Prints in C notation whatever the locale (QString::asprintf does not follow the C library's).
template <typename... Args>
void Print(const char *format, Args... args)
{
    std::fputs(QString::asprintf(format, args...).toUtf8().constData(), stdout);
}

// Deals each item at random to one of the three sections and keeps that section's count and sum in
// step, so the totals match the items listed.
DivisionReport randomReport(int count, QRandomGenerator &random)
{
    DivisionReport report;
    report.made = QDate(2026, 12, 15);
    report.husband = QStringLiteral("Иванов Иван Иванович");
    report.wife = QStringLiteral("Иванова Мария Петровна");
    report.husbandAddress = QStringLiteral("г. Москва, ул. Ленина, д. 1");
    report.wifeAddress = QStringLiteral("г. Тверь, ул. Мира, д. 5");
    report.currency = QStringLiteral("руб.");
    const Grid grids[] = {Grid::First, Grid::Centre, Grid::Second};
    for (int i = 0; i < 3; ++i)
        report.sections[size_t(i)].grid = grids[i];
    for (int i = 0; i < count; ++i) {
        PropertyItem item;
        item.Description = QStringLiteral("Предмет домашней обстановки № %1").arg(i + 1);
        item.PriceByFirstPart = random.bounded(1000000, 2000000000) / 100.0;
        item.PriceBySecondPart = random.bounded(1000000, 2000000000) / 100.0;
        // Items 0, 7, 14 and so on get no expert price, so the report also meets empty values.
        if (i % 7)
            item.PriceByExpert = random.bounded(1000000, 2000000000) / 100.0;
        item.ToByFirstPart = 1 + random.bounded(2);
        item.ToBySecondPart = 1 + random.bounded(2);
        item.Price = item.PriceByFirstPart;
        ReportSection &section = report.sections[size_t(random.bounded(3))];
        section.total.count++;
        // The price is added before the item is moved into the section; after the move `item` must
        // not be read.
        section.total.sum += *item.Price;
        section.items.push_back(std::move(item));
    }
    // Needs the finished totals, so it follows the loop. Sections 0 and 2 are the first and second
    // grids by the order above; the centre takes no part.
    report.payment = PaymentBetween(report.sections[0].total, report.sections[2].total);
    return report;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must precede the application object, whose constructor picks the platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterInterfaceTexts();
    QRandomGenerator random(20261215);
    Print("%8s %10s %8s %10s\n", "items", "ms", "pages", "KB");
    double last = 0;
    for (int count : {100, 1000, 10000}) {
        // Made before the timer starts, so only the PDF's making is measured.
        const DivisionReport report = randomReport(count, random);
        QElapsedTimer timer;
        timer.start();
        const QByteArray pdf = DivisionReportPdf(report, QLocale(QLocale::Russian, QLocale::Russia));
        // Overwritten for each size, so the goal below is judged by the last one; 10000 has to
        // stay at the end of the list.
        last = double(timer.nsecsElapsed()) / 1e6;
        // The line end after "/Page" keeps the page tree's "/Type /Pages" entries out of the
        // count.
        const int pages = int(pdf.count("/Type /Page\n")) + int(pdf.count("/Type /Page\r"));
        Print("%8d %10.0f %8d %10lld\n", count, last, pages, qint64(pdf.size() / 1024));
    }
    Print("goal (10 000 items within 10 s): %s\n", last <= 10000 ? "met" : "NOT met");
    return 0;
}
