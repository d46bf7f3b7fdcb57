/*
 * Packs property items into fixed-size rows plus one shared UTF-8 buffer, and unpacks them on
 * request. Writes go through pack(), which calls store() for the texts and records in a bit mask
 * which optional values exist; at() reads that mask to rebuild an item. Rows refer to their texts
 * by offset and size, so the buffer may reallocate freely but its existing bytes must not move
 * within it. Text is only ever appended: the bytes of a replaced or erased row stay until clear().
 */
#include "data/uPropertyRows.h"

#include "config/uErrors.h"

#include <QString>

#include <limits>

namespace {

enum Present : quint8 {
    presentWishFirst = 0x01,
    presentWishSecond = 0x02,
    // Shifted by the valuation's index: 0x04, 0x08, 0x10, and 0x20 for Price. A fifth valuation
    // would collide with presentId.
    presentValue0 = 0x04, // and the next three bits for the other valuations
    presentId = 0x40,
    presentDescription = 0x80,
};

// The view points into `holder`, which must outlive it. A null string gives nothing, while an
// empty one gives a view of length zero, so NULL and empty text stay distinct.
std::optional<std::string_view> utf8Of(const QString &text, QByteArray &holder)
{
    if (text.isNull())
        return std::nullopt;
    holder = text.toUtf8();
    return std::string_view(holder.constData(), size_t(holder.size()));
}

} // namespace

PropertyItem PropertyRows::at(size_t index) const
{
    const Row &row = m_rows.at(index);
    PropertyItem item;
    item.rowid = row.rowid;
    if (row.present & presentId)
        item.ID = QString::fromUtf8(m_texts.data() + row.idAt, qsizetype(row.idSize));
    if (row.present & presentDescription)
        item.Description = QString::fromUtf8(m_texts.data() + row.descriptionAt, qsizetype(row.descriptionSize));
    if (row.present & presentWishFirst)
        item.ToByFirstPart = row.wishes[0];
    if (row.present & presentWishSecond)
        item.ToBySecondPart = row.wishes[1];
    // Same order as in pack(), since the index selects both the bit and the slot in Row::values.
    std::optional<double> *values[] = {&item.PriceByFirstPart, &item.PriceBySecondPart, &item.PriceByExpert, &item.Price};
    for (int i = 0; i < 4; ++i)
        if (row.present & (presentValue0 << i))
            *values[i] = row.values[i];
    item.invalid = row.invalid;
    return item;
}

std::vector<PropertyItem> PropertyRows::items() const
{
    std::vector<PropertyItem> items;
    items.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        items.push_back(at(i));
    return items;
}

std::optional<double> PropertyRows::price(size_t index) const
{
    const Row &row = m_rows[index];
    return row.present & (presentValue0 << 3) ? std::optional<double>(row.values[3]) : std::nullopt;
}

quint32 PropertyRows::store(std::string_view text)
{
    // Offsets are 32-bit, so the check comes before the append; when it throws, the buffer is
    // unchanged.
    if (m_texts.size() + text.size() > std::numeric_limits<quint32>::max())
        throw DolmiraError(QStringLiteral("The calculation's texts are too long to be shown"));
    const auto at = quint32(m_texts.size());
    m_texts.append(text);
    return at;
}

PropertyRows::Row PropertyRows::pack(const PropertyItem &numbers, std::optional<std::string_view> id,
                                     std::optional<std::string_view> description)
{
    // Zeroed, so an absent value reads as 0 in the row; only its bit in `present` tells it from a
    // real 0.
    Row row{};
    row.rowid = numbers.rowid;
    if (id) {
        row.present |= presentId;
        row.idAt = store(*id);
        row.idSize = quint32(id->size());
    }
    if (description) {
        row.present |= presentDescription;
        row.descriptionAt = store(*description);
        row.descriptionSize = quint32(description->size());
    }
    if (numbers.ToByFirstPart) {
        row.present |= presentWishFirst;
        row.wishes[0] = *numbers.ToByFirstPart;
    }
    if (numbers.ToBySecondPart) {
        row.present |= presentWishSecond;
        row.wishes[1] = *numbers.ToBySecondPart;
    }
    const std::optional<double> *values[] = {&numbers.PriceByFirstPart, &numbers.PriceBySecondPart,
                                             &numbers.PriceByExpert, &numbers.Price};
    for (int i = 0; i < 4; ++i)
        if (*values[i]) {
            row.present |= quint8(presentValue0 << i);
            row.values[i] = **values[i];
        }
    row.invalid = quint8(numbers.invalid);
    return row;
}

void PropertyRows::append(const PropertyItem &numbers, std::optional<std::string_view> id,
                          std::optional<std::string_view> description)
{
    m_rows.push_back(pack(numbers, id, description));
}

void PropertyRows::append(const PropertyRows &other)
{
    m_rows.reserve(m_rows.size() + other.m_rows.size());
    // Each row is copied because its offsets count from the start of the other buffer: a text at
    // 10 there lands at 510 when 500 bytes are already held here.
    for (Row row : other.m_rows) {
        if (row.present & presentId)
            row.idAt = store(std::string_view(other.m_texts).substr(row.idAt, row.idSize));
        if (row.present & presentDescription)
            row.descriptionAt = store(std::string_view(other.m_texts).substr(row.descriptionAt, row.descriptionSize));
        m_rows.push_back(row);
    }
}

void PropertyRows::insert(size_t index, const PropertyItem &item)
{
    // These hold the converted bytes until pack() has copied them into the buffer.
    QByteArray id, description;
    const Row row = pack(item, utf8Of(item.ID, id), utf8Of(item.Description, description));
    m_rows.insert(m_rows.begin() + qsizetype(index), row);
}

void PropertyRows::replace(size_t index, const PropertyItem &item)
{
    QByteArray id, description;
    m_rows.at(index) = pack(item, utf8Of(item.ID, id), utf8Of(item.Description, description));
}

void PropertyRows::erase(size_t index) { m_rows.erase(m_rows.begin() + qsizetype(index)); }

void PropertyRows::clear()
{
    m_rows.clear();
    // clear() alone keeps the capacity; this asks for the memory to be released too.
    m_rows.shrink_to_fit();
    m_texts.clear();
    m_texts.shrink_to_fit();
}
