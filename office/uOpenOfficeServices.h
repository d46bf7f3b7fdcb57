#pragma once

// What the document serves besides its text: its printer, its number formats, and the
// suite's locale data.

#include "office/uOpenOfficeTypes.h"

// The document's printer: its settings (a property-value array) and the options of a print
// call, kept in this object from its construction on.
class TOOPrinter {
public:
    virtual ~TOOPrinter() = default;
    virtual void ReleaseObjects() { FDocument = OleObject(); }

    QString Name() const;
    void SetName(const QString &Value);
    TOpenPF PaperFormat() const;
    void SetPaperFormat(TOpenPF Value);
    TOpenPO PaperOrientation() const;
    void SetPaperOrientation(TOpenPO Value);
    TOpenSize PaperSize() const;
    void SetPaperSize(const TOpenSize &Value);
    bool IsBusy() const;

    qint32 CopyCount() const { return FCopyCount; }
    // Greater than 0; otherwise std::out_of_range, and the count stays.
    void SetCopyCount(qint32 Value);
    // The file to print into, kept as its file URL.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &Value);
    bool Collate() const { return FCollate; }
    void SetCollate(bool Value) { FCollate = Value; }
    // A page range in the suite's notation ("1-3;5").
    QString Pages() const { return FPages; }
    void SetPages(const QString &Value) { FPages = Value; }
    void Print(TOpenPT Options);

protected:
    friend class TOOWriter;
    // The print call's options, in their order, as property values.
    OleVariant printOptions(TOpenPT Options) const;
    // An entry of a settings array ("GetPrinter", "GetPagePrintSettings") by name, letter
    // case ignored; empty when there is none.
    OleVariant entry(const QString &getter, const QString &name) const;
    // Writes the entry's value and hands the array back; a missing entry is not added.
    void setEntry(const QString &getter, const QString &setter, const QString &name, const OleVariant &value);

    OleObject FDocument;
    qint32 FCopyCount = 1;
    QString FFileName;
    bool FCollate = false;
    QString FPages;
};

class TOOWriterPrinter : public TOOPrinter {
public:
    qint32 LeftMargin() const;
    void SetLeftMargin(qint32 Value);
    qint32 RightMargin() const;
    void SetRightMargin(qint32 Value);
    qint32 TopMargin() const;
    void SetTopMargin(qint32 Value);
    qint32 BottomMargin() const;
    void SetBottomMargin(qint32 Value);
    qint32 PageRows() const;
    void SetPageRows(qint32 Value);
    qint32 PageColumns() const;
    void SetPageColumns(qint32 Value);
    qint32 HoriMargin() const;
    void SetHoriMargin(qint32 Value);
    qint32 VertMargin() const;
    void SetVertMargin(qint32 Value);
    bool Landscape() const;
    void SetLandscape(bool Value);
    void PrintPages(TOpenPT Options);

private:
    qint32 setting(const char *name) const;
    void setSetting(const char *name, const OleVariant &value);
};

class TOOGlobalLocale {
public:
    virtual ~TOOGlobalLocale() = default;
    virtual void ReleaseObjects() { FDocument = OleObject(); }
    // Each for the document's CharLocale, or for the locale given.
    QString DateSeparator() const;
    QString DateSeparator(const QString &Language, const QString &Country, const QString &VarLocale) const;
    QString TimeSeparator() const;
    QString TimeSeparator(const QString &Language, const QString &Country, const QString &VarLocale) const;
    QString Time100SecSeparator() const;
    QString Time100SecSeparator(const QString &Language, const QString &Country, const QString &VarLocale) const;
    QString ThousandSeparator() const;
    QString ThousandSeparator(const QString &Language, const QString &Country, const QString &VarLocale) const;
    QString DecimalSeparator() const;
    QString DecimalSeparator(const QString &Language, const QString &Country, const QString &VarLocale) const;
    QString MeasurementSystem() const;
    QString MeasurementSystem(const QString &Language, const QString &Country, const QString &VarLocale) const;

private:
    friend class TOpenOffice;
    QString item(const QString &name, const OleObject *locale) const;
    QString item(const QString &name, const QString &Language, const QString &Country, const QString &VarLocale) const;
    OleObject FDocument;
};

class TOONumberFormats {
public:
    virtual ~TOONumberFormats() = default;
    virtual void ReleaseObjects() { FDocument = OleObject(); }
    // The key of a format code, or -1 when the document has none such.
    qint32 Find(const QString &Format) const;
    // The key of the format code, added when the document has none such.
    qint32 Add(const QString &Format);

private:
    friend class TOpenOffice;
    OleObject FDocument;
};
