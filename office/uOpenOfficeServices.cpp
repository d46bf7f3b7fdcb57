// The document's printer, its number formats, and the suite's locale data.
#include "office/uOpenOffice.h"

#include <stdexcept>

namespace {

using S = QString;

} // namespace

OleVariant TOOPrinter::entry(const QString &getter, const QString &name) const
{
    const OleVariant settings = FDocument.call(getter);
    for (const OleVariant &item : settings.toArray()) {
        const OleObject property = item.toObject();
        if (property.get(S("Name")).toString().toLower() == name.toLower())
            return property.get(S("Value"));
    }
    return {};
}

void TOOPrinter::setEntry(const QString &getter, const QString &setter, const QString &name, const OleVariant &value)
{
    const OleVariant settings = FDocument.call(getter);
    for (const OleVariant &item : settings.toArray()) {
        const OleObject property = item.toObject();
        if (property.get(S("Name")).toString().toLower() == name.toLower()) {
            property.set(S("Value"), value);
            break;
        }
    }
    FDocument.call(setter, {settings});
}

QString TOOPrinter::Name() const { return entry(S("GetPrinter"), S("Name")).toString(); }
void TOOPrinter::SetName(const QString &Value) { setEntry(S("GetPrinter"), S("SetPrinter"), S("Name"), Value); }

TOpenPF TOOPrinter::PaperFormat() const
{
    const OleVariant value = entry(S("GetPrinter"), S("PaperFormat"));
    return TOpenPF(value.isEmpty() ? 0 : value.toInt());
}
void TOOPrinter::SetPaperFormat(TOpenPF Value) { setEntry(S("GetPrinter"), S("SetPrinter"), S("PaperFormat"), int(Value)); }

TOpenPO TOOPrinter::PaperOrientation() const
{
    const OleVariant value = entry(S("GetPrinter"), S("PaperOrientation"));
    return TOpenPO(value.isEmpty() ? 0 : value.toInt());
}
void TOOPrinter::SetPaperOrientation(TOpenPO Value)
{
    setEntry(S("GetPrinter"), S("SetPrinter"), S("PaperOrientation"), int(Value));
}

TOpenSize TOOPrinter::PaperSize() const
{
    const OleVariant value = entry(S("GetPrinter"), S("PaperSize"));
    return value.isObject() ? oo::Value<TOpenSize>::from(value, S("PaperSize")) : TOpenSize{};
}

void TOOPrinter::SetPaperSize(const TOpenSize &Value)
{
    const OleVariant settings = FDocument.call(S("GetPrinter"));
    for (const OleVariant &item : settings.toArray()) {
        const OleObject property = item.toObject();
        if (property.get(S("Name")).toString() != QLatin1String("PaperSize"))
            continue;
        // The size is a structure held by value: changed, then put back into the entry.
        const OleObject size = property.get(S("Value")).toObject();
        size.set(S("Width"), Value.Width);
        size.set(S("Height"), Value.Height);
        property.set(S("Value"), size);
        FDocument.call(S("SetPrinter"), {settings});
        return;
    }
}

bool TOOPrinter::IsBusy() const
{
    const OleVariant value = entry(S("GetPrinter"), S("IsBusy"));
    return !value.isEmpty() && value.toBool();
}

void TOOPrinter::SetCopyCount(qint32 Value)
{
    if (Value <= 0)
        throw std::out_of_range("CopyCount property must be greater then 0.");
    FCopyCount = Value;
}

void TOOPrinter::SetFileName(const QString &Value) { FFileName = PathToFileURL(Value); }

OleVariant TOOPrinter::printOptions(TOpenPT Options) const
{
    const OleObject manager = oo::ServiceManager();
    std::vector<OleVariant> options;
    if (Options.contains(optCopyCount))
        options.push_back(NewPropertyValue(manager, S("CopyCount"), FCopyCount));
    if (Options.contains(optFileName))
        options.push_back(NewPropertyValue(manager, S("FileName"), FFileName));
    if (Options.contains(optCollate))
        options.push_back(NewPropertyValue(manager, S("Collate"), FCollate));
    if (Options.contains(optPages))
        options.push_back(NewPropertyValue(manager, S("Pages"), FPages));
    return OleVariant(std::move(options));
}

void TOOPrinter::Print(TOpenPT Options) { FDocument.call(S("Print"), {printOptions(Options)}); }

qint32 TOOWriterPrinter::setting(const char *name) const
{
    const OleVariant value = entry(S("GetPagePrintSettings"), QString::fromLatin1(name));
    return value.isEmpty() ? 0 : value.toInt();
}

void TOOWriterPrinter::setSetting(const char *name, const OleVariant &value)
{
    setEntry(S("GetPagePrintSettings"), S("SetPagePrintSettings"), QString::fromLatin1(name), value);
}

qint32 TOOWriterPrinter::LeftMargin() const { return setting("LeftMargin"); }
void TOOWriterPrinter::SetLeftMargin(qint32 Value) { setSetting("LeftMargin", Value); }
qint32 TOOWriterPrinter::RightMargin() const { return setting("RightMargin"); }
void TOOWriterPrinter::SetRightMargin(qint32 Value) { setSetting("RightMargin", Value); }
qint32 TOOWriterPrinter::TopMargin() const { return setting("TopMargin"); }
void TOOWriterPrinter::SetTopMargin(qint32 Value) { setSetting("TopMargin", Value); }
qint32 TOOWriterPrinter::BottomMargin() const { return setting("BottomMargin"); }
void TOOWriterPrinter::SetBottomMargin(qint32 Value) { setSetting("BottomMargin", Value); }
qint32 TOOWriterPrinter::PageRows() const { return setting("PageRows"); }
void TOOWriterPrinter::SetPageRows(qint32 Value) { setSetting("PageRows", Value); }
qint32 TOOWriterPrinter::PageColumns() const { return setting("PageColumns"); }
void TOOWriterPrinter::SetPageColumns(qint32 Value) { setSetting("PageColumns", Value); }
qint32 TOOWriterPrinter::HoriMargin() const { return setting("HoriMargin"); }
void TOOWriterPrinter::SetHoriMargin(qint32 Value) { setSetting("HoriMargin", Value); }
qint32 TOOWriterPrinter::VertMargin() const { return setting("VertMargin"); }
void TOOWriterPrinter::SetVertMargin(qint32 Value) { setSetting("VertMargin", Value); }

bool TOOWriterPrinter::Landscape() const
{
    const OleVariant value = entry(S("GetPagePrintSettings"), S("IsLandscape"));
    return !value.isEmpty() && value.toBool();
}
void TOOWriterPrinter::SetLandscape(bool Value) { setSetting("IsLandscape", Value); }

void TOOWriterPrinter::PrintPages(TOpenPT Options) { FDocument.call(S("PrintPages"), {printOptions(Options)}); }

QString TOOGlobalLocale::item(const QString &name, const OleObject *locale) const
{
    const OleObject data = oo::ServiceManager().call(S("CreateInstance"), {S("com.sun.star.i18n.LocaleData")}).toObject();
    const OleVariant which = locale ? OleVariant(*locale) : FDocument.get(S("CharLocale"));
    return data.call(S("GetLocaleItem"), {which}).toObject().get(name).toString();
}

QString TOOGlobalLocale::item(const QString &name, const QString &Language, const QString &Country, const QString &VarLocale) const
{
    const OleObject locale = oo::NewStruct(oo::ServiceManager(), S("com.sun.star.lang.Locale"));
    locale.set(S("Language"), Language);
    locale.set(S("Country"), Country);
    locale.set(S("Variant"), VarLocale);
    return item(name, &locale);
}

QString TOOGlobalLocale::DateSeparator() const { return item(S("DateSeparator"), nullptr); }
QString TOOGlobalLocale::DateSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(S("DateSeparator"), L, C, V);
}
QString TOOGlobalLocale::TimeSeparator() const { return item(S("TimeSeparator"), nullptr); }
QString TOOGlobalLocale::TimeSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(S("TimeSeparator"), L, C, V);
}
QString TOOGlobalLocale::Time100SecSeparator() const { return item(S("Time100SecSeparator"), nullptr); }
QString TOOGlobalLocale::Time100SecSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(S("Time100SecSeparator"), L, C, V);
}
QString TOOGlobalLocale::ThousandSeparator() const { return item(S("ThousandSeparator"), nullptr); }
QString TOOGlobalLocale::ThousandSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(S("ThousandSeparator"), L, C, V);
}
QString TOOGlobalLocale::DecimalSeparator() const { return item(S("DecimalSeparator"), nullptr); }
QString TOOGlobalLocale::DecimalSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(S("DecimalSeparator"), L, C, V);
}
QString TOOGlobalLocale::MeasurementSystem() const { return item(S("MeasurementSystem"), nullptr); }
QString TOOGlobalLocale::MeasurementSystem(const QString &L, const QString &C, const QString &V) const
{
    return item(S("MeasurementSystem"), L, C, V);
}

namespace {

OleObject EmptyLocale() { return oo::NewStruct(oo::ServiceManager(), S("com.sun.star.lang.Locale")); }

} // namespace

qint32 TOONumberFormats::Find(const QString &Format) const
{
    const OleObject locale = EmptyLocale();
    return FDocument.call(S("GetNumberFormats")).toObject().call(S("QueryKey"), {Format, locale, false}).toInt();
}

qint32 TOONumberFormats::Add(const QString &Format)
{
    const OleObject locale = EmptyLocale();
    const OleObject formats = FDocument.call(S("GetNumberFormats")).toObject();
    const qint32 key = formats.call(S("QueryKey"), {Format, locale, false}).toInt();
    return key != -1 ? key : formats.call(S("AddNew"), {Format, locale}).toInt();
}
