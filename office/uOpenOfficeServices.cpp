// The document's printer, its number formats, and the suite's locale data.
#include "office/uOpenOffice.h"

#include <stdexcept>

namespace {

// The names the office is called by: services, members and properties.
using UnoName = QString;

} // namespace

// Linear search over the array the getter returns, taking the first entry whose name matches.
// Readers of single settings go through here and turn the empty result into their own default,
// such as 0 or false.
OleVariant TOOPrinter::entry(const QString &getter, const QString &name) const
{
    // The array is fetched from the document on each call and nothing is cached, so a reader sees
    // changes made elsewhere in the office.
    const OleVariant settings = FDocument.call(getter);
    for (const OleVariant &item : settings.toArray()) {
        const OleObject property = item.toObject();
        if (property.get(UnoName("Name")).toString().toLower() == name.toLower())
            return property.get(UnoName("Value"));
    }
    return {};
}

// Works as read, change, write back: the office takes printer settings as a whole array, so one
// entry is altered in the fetched array and the full array goes to the setter. Entries other than
// the named one return as they were read.
void TOOPrinter::setEntry(const QString &getter, const QString &setter, const QString &name, const OleVariant &value)
{
    const OleVariant settings = FDocument.call(getter);
    for (const OleVariant &item : settings.toArray()) {
        const OleObject property = item.toObject();
        if (property.get(UnoName("Name")).toString().toLower() == name.toLower()) {
            // The change is made through the entry's object, and the code relies on it reaching
            // the array held in `settings`, which is what the setter receives below.
            property.set(UnoName("Value"), value);
            // Stops at the first match, the same entry that entry() would read.
            break;
        }
    }
    // Runs whether or not a match was found; without one the setter receives the array unchanged.
    FDocument.call(setter, {settings});
}

QString TOOPrinter::Name() const { return entry(UnoName("GetPrinter"), UnoName("Name")).toString(); }
void TOOPrinter::SetName(const QString &Value) { setEntry(UnoName("GetPrinter"), UnoName("SetPrinter"), UnoName("Name"), Value); }

// The office's number is cast straight to the enumeration, so the values of TOpenPF have to equal
// the office's PaperFormat numbers. A missing entry reads as value 0.
TOpenPF TOOPrinter::PaperFormat() const
{
    const OleVariant value = entry(UnoName("GetPrinter"), UnoName("PaperFormat"));
    return TOpenPF(value.isEmpty() ? 0 : value.toInt());
}
void TOOPrinter::SetPaperFormat(TOpenPF Value) { setEntry(UnoName("GetPrinter"), UnoName("SetPrinter"), UnoName("PaperFormat"), int(Value)); }

// Same scheme as PaperFormat: the number is cast without a range check, and a missing entry reads
// as value 0.
TOpenPO TOOPrinter::PaperOrientation() const
{
    const OleVariant value = entry(UnoName("GetPrinter"), UnoName("PaperOrientation"));
    return TOpenPO(value.isEmpty() ? 0 : value.toInt());
}
void TOOPrinter::SetPaperOrientation(TOpenPO Value)
{
    setEntry(UnoName("GetPrinter"), UnoName("SetPrinter"), UnoName("PaperOrientation"), int(Value));
}

// The size arrives as a structure rather than a number, so it is converted field by field into a
// TOpenSize.
TOpenSize TOOPrinter::PaperSize() const
{
    const OleVariant value = entry(UnoName("GetPrinter"), UnoName("PaperSize"));
    // Anything that is not an object, an absent entry included, gives a default TOpenSize instead
    // of a failed conversion.
    return value.isObject() ? oo::Value<TOpenSize>::from(value, UnoName("PaperSize")) : TOpenSize{};
}

// Does not use setEntry, because the value is a structure whose two fields must be changed inside
// the existing entry. With no PaperSize entry the loop runs out and SetPrinter is not called.
void TOOPrinter::SetPaperSize(const TOpenSize &Value)
{
    const OleVariant settings = FDocument.call(UnoName("GetPrinter"));
    for (const OleVariant &item : settings.toArray()) {
        const OleObject property = item.toObject();
        if (property.get(UnoName("Name")).toString() != QLatin1String("PaperSize"))
            continue;
        // The size is a structure held by value: changed, then put back into the entry.
        const OleObject size = property.get(UnoName("Value")).toObject();
        size.set(UnoName("Width"), Value.Width);
        size.set(UnoName("Height"), Value.Height);
        property.set(UnoName("Value"), size);
        // Sent after both fields are in place, so the printer receives width and height together
        // and not one new and one old measure.
        FDocument.call(UnoName("SetPrinter"), {settings});
        return;
    }
}

// An absent entry counts as not busy.
bool TOOPrinter::IsBusy() const
{
    const OleVariant value = entry(UnoName("GetPrinter"), UnoName("IsBusy"));
    return !value.isEmpty() && value.toBool();
}

void TOOPrinter::SetCopyCount(qint32 Value)
{
    if (Value <= 0)
        throw std::out_of_range("CopyCount property must be greater then 0.");
    FCopyCount = Value;
}

// Converted when set, so printOptions can pass the field on as it is; FileName() then returns the
// URL and not the path given here.
void TOOPrinter::SetFileName(const QString &Value) { FFileName = PathToFileURL(Value); }

// Builds the argument for both Print and PrintPages. A stored value reaches the office when its
// flag is in Options: after SetCopyCount(3), a call without optCopyCount passes no CopyCount at
// all, and the office's own default applies. An empty set gives an empty array.
OleVariant TOOPrinter::printOptions(TOpenPT Options) const
{
    const OleObject manager = oo::ServiceManager();
    std::vector<OleVariant> options;
    if (Options.contains(optCopyCount))
        options.push_back(NewPropertyValue(manager, UnoName("CopyCount"), FCopyCount));
    if (Options.contains(optFileName))
        options.push_back(NewPropertyValue(manager, UnoName("FileName"), FFileName));
    if (Options.contains(optCollate))
        options.push_back(NewPropertyValue(manager, UnoName("Collate"), FCollate));
    if (Options.contains(optPages))
        options.push_back(NewPropertyValue(manager, UnoName("Pages"), FPages));
    return OleVariant(std::move(options));
}

void TOOPrinter::Print(TOpenPT Options) { FDocument.call(UnoName("Print"), {printOptions(Options)}); }

// Reads a number from the page print settings, a separate array from the printer's own. A missing
// entry gives 0, so callers cannot tell it from a stored 0.
qint32 TOOWriterPrinter::setting(const char *name) const
{
    const OleVariant value = entry(UnoName("GetPagePrintSettings"), QString::fromLatin1(name));
    return value.isEmpty() ? 0 : value.toInt();
}

// Each call is a full fetch and write back of the array, so setting the four margins costs four
// round trips to the office.
void TOOWriterPrinter::setSetting(const char *name, const OleVariant &value)
{
    setEntry(UnoName("GetPagePrintSettings"), UnoName("SetPagePrintSettings"), QString::fromLatin1(name), value);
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

// Read through entry() and not setting(), since the value is a boolean; a missing entry counts as
// portrait.
bool TOOWriterPrinter::Landscape() const
{
    const OleVariant value = entry(UnoName("GetPagePrintSettings"), UnoName("IsLandscape"));
    return !value.isEmpty() && value.toBool();
}
void TOOWriterPrinter::SetLandscape(bool Value) { setSetting("IsLandscape", Value); }

// Takes the same options as Print, but the office lays the pages out on sheets by the page print
// settings, so margins, rows and columns must be set before this call.
void TOOWriterPrinter::PrintPages(TOpenPT Options) { FDocument.call(UnoName("PrintPages"), {printOptions(Options)}); }

// Asks the office's LocaleData service for the locale's item structure and returns one field of it
// as text. `name` therefore has to be a field name of that structure. A null `locale` stands for
// the document's CharLocale.
QString TOOGlobalLocale::item(const QString &name, const OleObject *locale) const
{
    // A service instance is created for each query, so reading several separators repeats the
    // whole lookup.
    const OleObject data = oo::ServiceManager().call(UnoName("CreateInstance"), {UnoName("com.sun.star.i18n.LocaleData")}).toObject();
    const OleVariant which = locale ? OleVariant(*locale) : FDocument.get(UnoName("CharLocale"));
    return data.call(UnoName("GetLocaleItem"), {which}).toObject().get(name).toString();
}

// Builds a Locale structure from the three parts and hands it to the overload above; for example
// "de" and "DE" ask for German as used in Germany.
QString TOOGlobalLocale::item(const QString &name, const QString &Language, const QString &Country, const QString &VarLocale) const
{
    const OleObject locale = oo::NewStruct(oo::ServiceManager(), UnoName("com.sun.star.lang.Locale"));
    locale.set(UnoName("Language"), Language);
    locale.set(UnoName("Country"), Country);
    locale.set(UnoName("Variant"), VarLocale);
    // The pointer is used within this call, so the address of a local is enough.
    return item(name, &locale);
}

// This and the accessors below come in pairs: the one without arguments passes nullptr and so
// follows the document, the other passes the locale's parts.
QString TOOGlobalLocale::DateSeparator() const { return item(UnoName("DateSeparator"), nullptr); }
QString TOOGlobalLocale::DateSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(UnoName("DateSeparator"), L, C, V);
}
QString TOOGlobalLocale::TimeSeparator() const { return item(UnoName("TimeSeparator"), nullptr); }
QString TOOGlobalLocale::TimeSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(UnoName("TimeSeparator"), L, C, V);
}
QString TOOGlobalLocale::Time100SecSeparator() const { return item(UnoName("Time100SecSeparator"), nullptr); }
QString TOOGlobalLocale::Time100SecSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(UnoName("Time100SecSeparator"), L, C, V);
}
QString TOOGlobalLocale::ThousandSeparator() const { return item(UnoName("ThousandSeparator"), nullptr); }
QString TOOGlobalLocale::ThousandSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(UnoName("ThousandSeparator"), L, C, V);
}
QString TOOGlobalLocale::DecimalSeparator() const { return item(UnoName("DecimalSeparator"), nullptr); }
QString TOOGlobalLocale::DecimalSeparator(const QString &L, const QString &C, const QString &V) const
{
    return item(UnoName("DecimalSeparator"), L, C, V);
}
QString TOOGlobalLocale::MeasurementSystem() const { return item(UnoName("MeasurementSystem"), nullptr); }
QString TOOGlobalLocale::MeasurementSystem(const QString &L, const QString &C, const QString &V) const
{
    return item(UnoName("MeasurementSystem"), L, C, V);
}

namespace {

// A Locale whose fields keep their initial values. Find and Add both use it, because the office
// looks a format code up per locale: a code added under one locale would not be found under
// another.
OleObject EmptyLocale() { return oo::NewStruct(oo::ServiceManager(), UnoName("com.sun.star.lang.Locale")); }

} // namespace

// The key belongs to this document's format table, so it must not be carried over to another
// document.
qint32 TOONumberFormats::Find(const QString &Format) const
{
    const OleObject locale = EmptyLocale();
    return FDocument.call(UnoName("GetNumberFormats")).toObject().call(UnoName("QueryKey"), {Format, locale, false}).toInt();
}

// Looks the code up first and adds it when the answer is -1, so adding the same code twice returns
// the same key both times.
qint32 TOONumberFormats::Add(const QString &Format)
{
    const OleObject locale = EmptyLocale();
    const OleObject formats = FDocument.call(UnoName("GetNumberFormats")).toObject();
    const qint32 key = formats.call(UnoName("QueryKey"), {Format, locale, false}).toInt();
    return key != -1 ? key : formats.call(UnoName("AddNew"), {Format, locale}).toInt();
}
