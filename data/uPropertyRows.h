#pragma once

#include "data/uProperty.h"

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Rows of `property` as a dataset holds them: the numbers of each row in place and the two
// texts of all rows in one buffer as the file stores them (UTF-8), so that a row costs no
// allocation of its own. A row is made into a PropertyItem when it is asked for.
class PropertyRows {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PropertyItem;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = PropertyItem;

        const_iterator() = default;
        PropertyItem operator*() const { return m_rows->at(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        friend class PropertyRows;
        const_iterator(const PropertyRows *rows, size_t index) : m_rows(rows), m_index(index) {}
        const PropertyRows *m_rows = nullptr;
        size_t m_index = 0;
    };

    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    PropertyItem at(size_t index) const;
    PropertyItem operator[](size_t index) const { return at(index); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_rows.size()}; }
    // Every row made into a PropertyItem.
    std::vector<PropertyItem> items() const;

    // Parts of a row, without making the whole of it.
    ItemKey rowid(size_t index) const { return m_rows[index].rowid; }
    std::optional<double> price(size_t index) const;
    PropertyFields invalid(size_t index) const { return m_rows[index].invalid; }

    // Room for `rows` rows and `textBytes` of their texts.
    void reserve(size_t rows, size_t textBytes = 0)
    {
        m_rows.reserve(rows);
        m_texts.reserve(textBytes);
    }
    // A row whose texts come as the file stores them (nothing for NULL); the item's own
    // texts are not read.
    void append(const PropertyItem &numbers, std::optional<std::string_view> id,
                std::optional<std::string_view> description);
    // The rows of `other` after these.
    void append(const PropertyRows &other);
    void insert(size_t index, const PropertyItem &item);
    void replace(size_t index, const PropertyItem &item);
    void erase(size_t index);
    void clear();

private:
    struct Row {
        ItemKey rowid;
        double values[4]; // PriceByFirstPart, PriceBySecondPart, PriceByExpert, Price
        qint32 wishes[2]; // ToByFirstPart, ToBySecondPart
        quint32 idAt, idSize, descriptionAt, descriptionSize;
        quint8 present; // which of the optional fields and texts are there (not NULL)
        quint8 invalid; // PropertyFields of valuations that are no amount
    };

    Row pack(const PropertyItem &numbers, std::optional<std::string_view> id, std::optional<std::string_view> description);
    // Adds a text to the buffer; where it starts.
    quint32 store(std::string_view text);

    std::vector<Row> m_rows;
    std::string m_texts;
};
